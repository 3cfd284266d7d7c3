/*
 * Raises index errors through many different containers and helpers and compares their messages.
 * Each table row holds a call that goes out of range and the text it should produce; IndexMessage
 * runs the call and hands back the text of the caught error. Because the rows share one form, a
 * container that words its error differently shows up by name.
 */
#include "Externals/OstrelLib/LErrors.h"
#include "Externals/OstrelLib/DVector.h"
#include "Externals/OstrelLib/LExtension.h"
#include "Externals/OstrelLib/LInt.h"
#include "Externals/OstrelLib/LRankSet.h"
#include "Externals/OstrelLib/LSortedArray.h"
#include "Externals/OstrelLib/LVector.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

namespace LExt = OstrelLib::LExtenstion;

// The message of the OutOfRangeError that `fn` raises; "" when it raises none.
std::string IndexMessage(const std::function<void()>& fn)
{
    // Other exception types are not caught here and fail the test, so an error of the wrong kind
    // cannot pass as a wrong message.
    try {
        fn();
    } catch (const OstrelLib::OutOfRangeError& e) {
        return e.what();
    }
    return "";
}

// Every index error names what was indexed, the index and the number of entries, in one form.
TEST(ThrowIndex, NamesWhatTheIndexAndTheCount)
{
    // The rows capture these vectors by reference; both outlive the loop that runs the calls.
    const std::vector<int> three = {1, 2, 3};
    const std::vector<int> none;
    struct Row
    {
        const char* name;
        std::function<void()> fn;
        const char* message;
    };
    // The index reported is the one that failed, not always the argument: Slice from 2 with a
    // count of 2 needs entries 2 and 3 and names 3, and Last on an empty vector names 0 - 1 = -1.
    // InsertWithResize is tried with 4 because 3, the count itself, is a valid place to append.
    const Row rows[] = {
        {"direct", [] { OstrelLib::ThrowIndex("Table", 7, 4); }, "Table: index 7 is outside the 4 entries"},
        {"negative", [] { OstrelLib::ThrowIndex("Table", -1, 0); },
         "Table: index -1 is outside the 0 entries"},
        {"LVector2", [] { (void)OstrelLib::LVector2()[2]; }, "LVector2: index 2 is outside the 2 entries"},
        {"LVector4", [] { (void)OstrelLib::LVector4()[-1]; }, "LVector4: index -1 is outside the 4 entries"},
        {"DVector3", [] { (void)OstrelLib::DVector3()[3]; }, "DVector3: index 3 is outside the 3 entries"},
        {"LInt2", [] { (void)OstrelLib::LInt2()[5]; }, "LInt2: index 5 is outside the 2 entries"},
        {"InsertWithResize", [&] { (void)LExt::InsertWithResize(three, 4, 9); },
         "InsertWithResize: index 4 is outside the 3 entries"},
        {"RemoveWithResize", [&] { (void)LExt::RemoveWithResize(three, 3); },
         "RemoveWithResize: index 3 is outside the 3 entries"},
        {"Slice past the end", [&] { (void)LExt::Slice(three, 2, 2); },
         "Slice: index 3 is outside the 3 entries"},
        {"Last of none", [&] { (void)LExt::Last(none); }, "Last: index -1 is outside the 0 entries"},
        {"LRankSet2",
         [] {
             (void)OstrelLib::LRankSet2<std::string, int, int>([](int v) { return v; }, 4)
                 .GetDataRange(-1, 2);
         },
         "Rank set: index -1 is outside the 0 entries"},
        {"LSortedArray", [] { OstrelLib::LSortedArray<int>().RemoveAt(0); },
         "LSortedArray: index 0 is outside the 0 entries"},
    };
    for (const Row& row : rows)
        EXPECT_EQ(IndexMessage(row.fn), row.message) << row.name;
}

}  // namespace
