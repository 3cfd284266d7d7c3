/*
 * Exercises a table that maps enum values to factories for classes sharing a base. Create makes
 * the object for a kind, Has tells whether the kind is listed, and a kind without a class raises
 * an error built from the table's message prefix. Shape and its two classes report their names,
 * which shows which factory ran.
 */
#include "Externals/OstrelLib/LKindTable.h"

#include <gtest/gtest.h>

#include <string>

namespace {

#define SAMPLE_SHAPE_LIST(X) X(none, 0) X(circle, 1) X(square, 2) X(star, 3)
OSTREL_ENUM(SampleShape, int32_t, SAMPLE_SHAPE_LIST)

struct Shape
{
    virtual ~Shape() = default;
    virtual std::string Name() const = 0;
};
struct Circle : Shape
{
    std::string Name() const override { return "circle"; }
};
struct Square : Shape
{
    std::string Name() const override { return "square"; }
};

using Shapes = OstrelLib::LKindTable<SampleShape, Shape>;

// star has no class; none neither.
constexpr Shapes::Entry kEntries[] = {{SampleShape::square, Shapes::Make<Square>},
                                      {SampleShape::circle, Shapes::Make<Circle>}};
// The table is built at compile time, so listing a kind twice in kEntries would stop the build
// instead of throwing.
constexpr Shapes kShapes(kEntries, "Invalid shape : ");

TEST(LKindTable, MakesTheClassOfEachListedKind)
{
    EXPECT_EQ(kShapes.Create(SampleShape::circle)->Name(), "circle");
    EXPECT_EQ(kShapes.Create(SampleShape::square)->Name(), "square");
    EXPECT_TRUE(kShapes.Has(SampleShape::circle));
    EXPECT_FALSE(kShapes.Has(SampleShape::star));
}

TEST(LKindTable, RefusesAKindWithoutAClassByItsNameOrNumber)
{
    // The prefix is followed by the kind's name, or by its number when the value has no name, as
    // with 4 and -1.
    const struct
    {
        SampleShape kind;
        const char* message;
    } cases[] = {
        {SampleShape::none, "Invalid shape : none"},
        {SampleShape::star, "Invalid shape : star"},
        {static_cast<SampleShape>(4), "Invalid shape : 4"},
        {static_cast<SampleShape>(-1), "Invalid shape : -1"},
    };
    for (const auto& c : cases) {
        EXPECT_FALSE(kShapes.Has(c.kind)) << c.message;
        try {
            kShapes.Create(c.kind);
            ADD_FAILURE() << "no error for " << c.message;
        } catch (const OstrelLib::ArgumentError& e) {
            EXPECT_STREQ(e.what(), c.message);
        }
    }
}

TEST(LKindTable, AKindListedTwiceIsRefused)
{
    // Kinds alone decide what counts as a duplicate: the two entries make different classes.
    const Shapes::Entry twice[] = {{SampleShape::circle, Shapes::Make<Circle>},
                                   {SampleShape::circle, Shapes::Make<Square>}};
    EXPECT_THROW(Shapes(twice, "Invalid shape : "), OstrelLib::ArgumentError);
}

}  // namespace
