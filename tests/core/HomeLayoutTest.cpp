#include "core/HomeLayout.h"
#include "platform/files/Defaults.h"
#include "settings/SettingsData.h"

#include <QSet>
#include <gtest/gtest.h>

namespace {

class HomeLayoutTest : public ::testing::Test {
protected:
    void SetUp() override {
        Defaults::shared().clearAllBut({});
        registerSettingDefaults();
    }
    static void setColumns(const QString& text) { Defaults::shared().set("home.columns", text); }
};

using Cell = HomeLayout::Cell;

std::string describe(const Cell& c) {
    return "(" + std::to_string(c.col) + ", " + std::to_string(c.row) + (c.tall ? ", tall)" : ")");
}

} // namespace

TEST_F(HomeLayoutTest, ShapeByCountOnAuto) {
    struct Case {
        int count, columns, rows;
        bool tall;
    };
    const Case cases[] = {
        {0, 1, 1, false},  {1, 1, 1, false},  {2, 2, 1, false},  {3, 2, 2, true},   {4, 2, 2, false},
        {5, 3, 2, true},   {6, 3, 2, false},  {7, 4, 2, true},   {8, 4, 2, false},  {9, 4, 3, false},
        {10, 4, 3, false}, {11, 4, 3, false}, {12, 4, 3, false}, {13, 4, 4, false},
    };
    for (const Case& c : cases) {
        const HomeLayout layout{c.count};
        EXPECT_EQ(layout.columns(), c.columns) << c.count << " cards";
        EXPECT_EQ(layout.rows(), c.rows) << c.count << " cards";
        EXPECT_EQ(layout.tallFirst(), c.tall) << c.count << " cards";
    }
}

TEST_F(HomeLayoutTest, PositionsByCount) {
    const Cell tall{0, 0, true};
    struct Case {
        int count;
        QList<Cell> cells;
    };
    const Case cases[] = {
        {1, {{0, 0}}},
        {2, {{0, 0}, {1, 0}}},
        {3, {tall, {1, 0}, {1, 1}}},
        {4, {{0, 0}, {0, 1}, {1, 0}, {1, 1}}},
        {5, {tall, {1, 0}, {1, 1}, {2, 0}, {2, 1}}},
        {6, {{0, 0}, {0, 1}, {1, 0}, {1, 1}, {2, 0}, {2, 1}}},
        {7, {tall, {1, 0}, {1, 1}, {2, 0}, {2, 1}, {3, 0}, {3, 1}}},
        // Column by column: column 3 stays empty.
        {9, {{0, 0}, {0, 1}, {0, 2}, {1, 0}, {1, 1}, {1, 2}, {2, 0}, {2, 1}, {2, 2}}},
        {13, {{0, 0}, {0, 1}, {0, 2}, {0, 3}, {1, 0}, {1, 1}, {1, 2}, {1, 3}, {2, 0}, {2, 1}, {2, 2}, {2, 3}, {3, 0}}},
    };
    for (const Case& c : cases) {
        const HomeLayout layout{c.count};
        for (int i = 0; i < c.cells.size(); ++i)
            EXPECT_EQ(layout.position(i), c.cells[i])
                << c.count << " cards, card " << i << ": " << describe(layout.position(i));
    }
}

TEST_F(HomeLayoutTest, EveryCountFillsDistinctCellsInsideTheGrid) {
    for (int count = 1; count <= 13; ++count) {
        const HomeLayout layout{count};
        QSet<QPair<int, int>> used;
        for (int i = 0; i < count; ++i) {
            const Cell c = layout.position(i);
            ASSERT_GE(c.col, 0);
            ASSERT_LT(c.col, layout.columns()) << count << " cards, card " << i;
            ASSERT_LT(c.row + (c.tall ? 1 : 0), layout.rows()) << count << " cards, card " << i;
            for (int r = c.row; r <= c.row + (c.tall ? 1 : 0); ++r) {
                EXPECT_FALSE(used.contains({c.col, r})) << count << " cards, card " << i << " overlaps";
                used.insert({c.col, r});
            }
        }
    }
}

TEST_F(HomeLayoutTest, ColumnsSetting) {
    struct Case {
        const char* text;
        int count;
        int columns;
    };
    const Case cases[] = {
        {"6", 5, 4},
        {"0", 5, 1},
        {"-2", 5, 1},
        {"+3", 1, 3},
        {"2", 9, 2},
        {"99999999999999999999", 1, 4},
        {"-99999999999999999999", 9, 1},
        // Not a whole-text integer: automatic.
        {"Auto", 5, 3},
        {"", 5, 3},
        {" 3", 5, 3},
        {"3 ", 1, 1},
        {"3.0", 1, 1},
        {"+", 9, 4},
        {"x2", 2, 2},
    };
    for (const Case& c : cases) {
        setColumns(c.text);
        EXPECT_EQ(HomeLayout{c.count}.columns(), c.columns) << '"' << c.text << "\" with " << c.count;
    }
}

TEST_F(HomeLayoutTest, FixedColumnsReshapeTheGrid) {
    setColumns("1");
    EXPECT_EQ(HomeLayout{3}.rows(), 3);
    EXPECT_FALSE(HomeLayout{3}.tallFirst());
    EXPECT_EQ(HomeLayout{3}.position(2), (Cell{0, 2}));
    setColumns("2");
    EXPECT_TRUE(HomeLayout{3}.tallFirst());
    setColumns("4");
    EXPECT_EQ(HomeLayout{2}.rows(), 1);
    EXPECT_FALSE(HomeLayout{2}.tallFirst()); // more columns than cards
}

TEST_F(HomeLayoutTest, FramesInAGridArea) {
    const HomeLayout layout{5}; // 3 columns, 2 rows, tall first card
    const QSizeF area(808, 318);
    EXPECT_EQ(layout.frame(0, area, 14), QRectF(0, 0, 260, 318));
    EXPECT_EQ(layout.frame(1, area, 14), QRectF(274, 0, 260, 152));
    EXPECT_EQ(layout.frame(2, area, 14), QRectF(274, 166, 260, 152));
    EXPECT_EQ(layout.frame(4, area, 14), QRectF(548, 166, 260, 152));
}
