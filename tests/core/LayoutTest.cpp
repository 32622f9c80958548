/*
 * Tests saving and loading of window layout in an INI file: grid column state, form sizes and
 * column widths. RecordedGrid and RecordedForm implement the layout interfaces over plain fields.
 * A test saves from one instance, loads into a fresh one holding the designed values, and compares
 * fields. The fixture supplies a fresh file for each test, and LocaleScope switches the default
 * locale so both list separators get exercised.
 */
#include "support/TestFiles.h"
#include "core/Layout.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <vector>

using namespace ov;

using ov::test::readAll;
using ov::test::writeAll;

namespace {

// A grid whose columns are plain records, standing in for the organiser
// grids that implement the same interface.
class RecordedGrid : public GridColumnLayout
{
public:
    // Aggregate order is name, visible, position, width, sort kind, sorted. The defaulted
    // operator== lets a whole column be compared in one expectation.
    struct Column
    {
        QString name;
        bool visible = true;
        int position = 0;
        int width = 50;
        int sortKind = 0;
        bool sorted = false;
        bool operator==(const Column &) const = default;
    };
    explicit RecordedGrid(std::vector<Column> columns)
        : columns(std::move(columns))
    { }

    // Accessors index the vector directly, so callers must pass indices below columnCount().
    int columnCount() const override { return static_cast<int>(columns.size()); }
    int columnWidth(int c) const override { return columns[c].width; }
    void setColumnWidth(int c, int w) override { columns[c].width = w; }
    QString columnName(int c) const override { return columns[c].name; }
    bool columnVisible(int c) const override { return columns[c].visible; }
    int columnPosition(int c) const override { return columns[c].position; }
    int columnSortKind(int c) const override { return columns[c].sortKind; }
    bool columnSorted(int c) const override { return columns[c].sorted; }
    void setColumnVisible(int c, bool v) override { columns[c].visible = v; }
    void setColumnPosition(int c, int p) override { columns[c].position = p; }
    void setColumnSortKind(int c, int k) override { columns[c].sortKind = k; }
    void setColumnSorted(int c, bool s) override { columns[c].sorted = s; }

    std::vector<Column> columns;
};

RecordedGrid todoGrid()
{
    return RecordedGrid({ { "colDone", true, 0, 20 }, { "colTodoSubject", true, 1, 200 },
        { "colTodoDueDate", true, 2, 80 } });
}

// m_previous is default-constructed before the body runs, so it captures the prior default locale,
// which the destructor then restores.
class LocaleScope
{
public:
    explicit LocaleScope(const QLocale &locale) { QLocale::setDefault(locale); }
    ~LocaleScope() { QLocale::setDefault(m_previous); }

private:
    QLocale m_previous;
};

class Layout : public ::testing::Test
{
protected:
    // The QTemporaryDir is per test, so the file does not exist until a save writes it.
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        m_file = m_dir.filePath("velinpad2.ini");
    }
    QTemporaryDir m_dir;
    QString m_file;
};

// A comma decimal separator, as in German, makes ';' the list separator; a period gives ','.
TEST_F(Layout, listSeparatorFollowsTheDecimalSeparator)
{
    EXPECT_EQ(ListSeparator(QLocale(QLocale::German, QLocale::Germany)), QLatin1Char(';'));
    EXPECT_EQ(ListSeparator(QLocale(QLocale::English, QLocale::UnitedStates)), QLatin1Char(','));
    EXPECT_EQ(ListSeparator(QLocale::c()), QLatin1Char(','));
}

TEST_F(Layout, gridColumnsRoundTripInEitherLocale)
{
    for (const QLocale &locale :
        { QLocale(QLocale::English, QLocale::UnitedStates), QLocale(QLocale::German) }) {
        LocaleScope scope(locale);
        RecordedGrid saved = todoGrid();
        saved.columns[0] = { "colDone", false, 2, 25, 1, true };
        saved.columns[2] = { "colTodoDueDate", true, 0, 90, 2, false };
        SaveGridColumns(saved, m_file, "Todo");
        RecordedGrid loaded = todoGrid();
        LoadGridColumns(loaded, m_file, "Todo");
        EXPECT_EQ(loaded.columns, saved.columns) << qPrintable(locale.name());
    }
    const QByteArray text = readAll(m_file); // written last with the German separator
    EXPECT_TRUE(text.contains("[TodoColumns]\r\ncolDone=0;2;25;1;1\r\n")) << text.constData();
}

// Each entry needs exactly five parts. A position that is negative or not below the column count
// is skipped while the other parts still apply. A part that fails to convert leaves its column
// untouched and stops loading.
TEST_F(Layout, damagedColumnValues)
{
    LocaleScope scope(QLocale(QLocale::English, QLocale::UnitedStates));
    writeAll(m_file,
        "[TodoColumns]\r\n"
        "colDone=0,1,30\r\n" // not five parts: ignored
        "colTodoSubject=0,3,111,1,1\r\n" // position 3 == count: position ignored
        "colTodoDueDate=1,0,99,x,0\r\n"); // not a number: loading stops
    RecordedGrid grid = todoGrid();
    const RecordedGrid designed = todoGrid();
    LoadGridColumns(grid, m_file, "Todo");
    EXPECT_EQ(grid.columns[0], designed.columns[0]);
    EXPECT_EQ(grid.columns[1], (RecordedGrid::Column { "colTodoSubject", false, 1, 111, 1, true }));
    EXPECT_EQ(grid.columns[2], designed.columns[2]);

    writeAll(m_file, "[TodoColumns]\r\ncolDone=1,x,5,0,0\r\ncolTodoSubject=0,0,10,0,0\r\n");
    grid = todoGrid();
    LoadGridColumns(grid, m_file, "Todo");
    EXPECT_EQ(grid.columns[0], designed.columns[0]);
    EXPECT_EQ(grid.columns[1], designed.columns[1]); // after the first error nothing more is applied

    writeAll(m_file, "[TodoColumns]\r\ncolDone=1,-1,5,0,0\r\n");
    grid = todoGrid();
    LoadGridColumns(grid, m_file, "Todo");
    EXPECT_EQ(grid.columns[0].position, 0); // a negative position names no place
    EXPECT_EQ(grid.columns[0].width, 5);
}

// Starts at the designed 500 by 400 in the normal state.
class RecordedForm : public FormSizeTarget
{
public:
    int width() const override { return w; }
    int height() const override { return h; }
    bool isNormalState() const override { return normal; }
    void setWidth(int v) override { w = v; }
    void setHeight(int v) override { h = v; }
    int w = 500;
    int h = 400;
    bool normal = true;
};

// Only a form in the normal state is saved. On load, a key that does not convert sets 630, while a
// missing key keeps the designed value.
TEST_F(Layout, formSize)
{
    RecordedForm form;
    form.w = 640;
    form.h = 480;
    form.normal = false;
    SaveFormSize(form, m_file, "Alarm");
    EXPECT_FALSE(QFile::exists(m_file)); // maximised or minimised: nothing written
    form.normal = true;
    SaveFormSize(form, m_file, "Alarm");
    EXPECT_EQ(readAll(m_file), QByteArray("[Alarm]\r\nWidth=640\r\nHeight=480\r\n"));

    RecordedForm loaded;
    LoadFormSize(loaded, m_file, "Alarm");
    EXPECT_EQ(loaded.w, 640);
    EXPECT_EQ(loaded.h, 480);

    writeAll(m_file, "[ShowToday]\r\nWidth=wide\r\n");
    RecordedForm partial;
    LoadFormSize(partial, m_file, "ShowToday");
    EXPECT_EQ(partial.w, 630); // the key exists but does not convert
    EXPECT_EQ(partial.h, 400); // missing: the designed size stays
}

// Widths are written as one tab-separated line. Loading reads the parts leniently in column order
// and stops at a missing or negative part, with "none" counting as -1. Extra parts are ignored.
TEST_F(Layout, columnWidths)
{
    RecordedGrid tree({ { "a" }, { "b" }, { "c" }, { "d" } });
    tree.columns[0].width = 120;
    tree.columns[3].width = 7;
    SaveColumnWidths(tree, m_file, "Alarm", "ColWidth");
    EXPECT_EQ(readAll(m_file), QByteArray("[Alarm]\r\nColWidth=120\t50\t50\t7\r\n"));

    const struct
    {
        QByteArray value;
        std::vector<int> widths;
    } cases[] = {
        { "120\t50\t50\t7", { 120, 50, 50, 7 } },
        { "10\tx20\t30", { 10, 20, 30, 1 } }, // lenient; missing fourth part stops
        { "10\t-5\t30\t40", { 10, 1, 1, 1 } }, // negative stops
        { "10\tnone\t30\t40", { 10, 1, 1, 1 } }, // no digits: -1 stops
        { "10\t20\t30\t40\t50", { 10, 20, 30, 40 } },
    };
    for (const auto &c : cases) {
        writeAll(m_file, "[Alarm]\r\nColWidth=" + c.value + "\r\n");
        // Every column starts at width 1, so a 1 after loading marks where reading stopped.
        RecordedGrid t(
            { { "a", true, 0, 1 }, { "b", true, 0, 1 }, { "c", true, 0, 1 }, { "d", true, 0, 1 } });
        LoadColumnWidths(t, m_file, "Alarm", "ColWidth");
        std::vector<int> widths;
        for (const auto &col : t.columns)
            widths.push_back(col.width);
        EXPECT_EQ(widths, c.widths) << c.value.constData();
    }
}

} // namespace
