/*
 * Runs each input through both name rules and compares the two results, then checks length limits
 * and account ids. Both rules drop control characters and emoji and collapse spaces; ValidateName
 * also removes punctuation and wide blanks that ValidateExceptName lets through.
 */
#include "Externals/OstrelLib/LStringValidator.h"

#include "Externals/OstrelLib/LErrors.h"

#include <gtest/gtest.h>

namespace {

using OstrelLib::LStringValidator;

// One input with the result expected from ValidateName and from ValidateExceptName.
struct Row
{
    const char* input;
    const char* name;
    const char* exceptName;
};

TEST(LStringValidator, RemovesSetsAndCollapsesSpaces)
{
    // Removal has to come before collapsing, or the spaces on either side of a removed character
    // would stay doubled. Some literals are split because a hex escape swallows every hex digit
    // after it: "\xA0b" would be a single escape.
    const Row rows[] = {
        {"Big  Tank", "Big Tank", "Big Tank"},
        {"Big \t Tank", "Big Tank", "Big Tank"},                // the tab goes, the two spaces meet
        {"Big \xF0\x9F\x98\x80 Tank", "Big Tank", "Big Tank"},  // an emoji goes with both halves
        {"\xF0\x9F\x98\x80\xF0\x9F\x8E\x89", "", ""},
        {"  a", " a", " a"},  // a leading space stays
        {"a  ", "a ", "a "},
        {"a:b/c'd", "abcd", "a:b/c'd"},
        {"`^\\|;\"x", "x", "`^\\|;\"x"},
        {"a\xC2\xA0"
         "b",
         "ab", "ab"},  // U+00A0
        {"a\xE3\x80\x80"
         "b",
         "ab",
         "a\xE3\x80\x80"
         "b"},  // U+3000
        {"a\xE3\x85\xA4"
         "b",
         "ab",
         "a\xE3\x85\xA4"
         "b"},                                        // U+3164
        {"\xE2\x84\xA2 \xE3\x8E\x8F x", " x", " x"},  // U+2122, U+338F
        {"line\r\nnext", "linenext", "linenext"},
        {"\x7F"
         "del",
         "del", "del"},
        {"", "", ""},
    };
    for (const auto& row : rows) {
        EXPECT_EQ(LStringValidator::ValidateName(row.input, 50), row.name) << row.input;
        EXPECT_EQ(LStringValidator::ValidateExceptName(row.input, 50), row.exceptName) << row.input;
    }
    // Malformed UTF-8 reads as U+FFFD, which no set removes.
    EXPECT_EQ(LStringValidator::ValidateName("\xFF"
                                             "bad",
                                             50),
              "\xEF\xBF\xBD"
              "bad");
}

TEST(LStringValidator, CutsToMaxLengthInUtf16Units)
{
    EXPECT_EQ(LStringValidator::ValidateName("abcdef", 3), "abc");
    // Each of these syllables is one UTF-16 unit but three bytes in UTF-8, so a limit counted in
    // bytes would cut inside a character.
    EXPECT_EQ(LStringValidator::ValidateName("가나다라", 2), "가나");
    // The emoji goes before the cut. Cutting first would spend the third unit on half of it and
    // lose the "c".
    EXPECT_EQ(LStringValidator::ValidateName("ab\xF0\x9F\x98\x80"
                                             "cd",
                                             3),
              "abc");
    EXPECT_EQ(LStringValidator::ValidateName("abc", 0), "");
    EXPECT_THROW(LStringValidator::ValidateName("abc", -1), OstrelLib::OutOfRangeError);
    EXPECT_THROW(LStringValidator::ValidateExceptName("abc", -1), OstrelLib::OutOfRangeError);
}

TEST(LStringValidator, AccountIdKeepsLettersAndDigitsUpperCased)
{
    // The hyphen is dropped before the cut to ten characters, so it uses up no place.
    EXPECT_EQ(LStringValidator::ValidateAccountId("ab-12cd34ef56"), "AB12CD34EF");
    // Only ASCII letters count: the ü is dropped, not upper-cased.
    EXPECT_EQ(LStringValidator::ValidateAccountId(" x_y ü9 "), "XY9");
    EXPECT_EQ(LStringValidator::ValidateAccountId(""), "");
}

}  // namespace
