#include "game/foundation/DefinitionsWorkbook.h"
#include "game/foundation/GameResources.h"
#include "support/TestFiles.h"
#include "WorkbookFixture.h"

#include <gtest/gtest.h>
#include <tinyxml2.h>

using namespace foundation_test;

namespace {

class DefinitionsWorkbookTest : public ::testing::Test {
protected:
    void TearDown() override
    {
        resetDefinitionsWorkbook();
        setGameResourceResolver(nullptr);
    }
};

std::vector<int> firstColumn(const WorkbookSheet& sheet, WorkbookSheet::RowEnd end = WorkbookSheet::RowEnd::MissingData)
{
    std::vector<int> ids;
    sheet.forEachRow([&](const WorkbookRow& row) { ids.push_back(row.integer(0)); }, end);
    return ids;
}

} // namespace

TEST_F(DefinitionsWorkbookTest, OpensConfigsXmlOnceAndNeverAfterRelease)
{
    det::test::TempDir dir;
    const std::string xml = workbookXml({{"var_data", {{"h"}, {"7"}}}});
    dir.write("configs.xml", xml);
    det::test::writeFuzzSeed("fuzz_workbook", "var_data", xml);
    setGameResourceResolver([&](const std::string& name) { return dir.path() + "/" + name; });

    tinyxml2::XMLDocument* first = getDefinitionsWorkbook();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(getDefinitionsWorkbook(), first);
    EXPECT_EQ(WorkbookSheet::find("var_data").firstRow().integer(0), 7);

    releaseDefinitionsWorkbook();
    EXPECT_EQ(getDefinitionsWorkbook(), nullptr);
    EXPECT_EQ(getDefinitionsWorkbook(), nullptr);
    EXPECT_FALSE(WorkbookSheet::find("var_data").exists());
}

TEST_F(DefinitionsWorkbookTest, MissingEmptyOrBrokenFilesGiveNoWorksheets)
{
    det::test::TempDir dir;
    struct Case {
        const char* label;
        const char* file; // null: no file at all
    } cases[] = {
        {"missing", nullptr},
        {"empty", ""},
        {"not xml", "\x01\x02garbage"},
        {"truncated", "<Workbook><Worksheet ss:Name=\"var_data\"><Table><Row><Cell><Data>1"},
        {"no workbook root", "<Other><Worksheet ss:Name=\"var_data\"/></Other>"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        resetDefinitionsWorkbook();
        std::string path = dir.path() + "/configs_" + std::to_string(&c - cases) + ".xml";
        if (c.file)
            path = dir.write("configs_" + std::to_string(&c - cases) + ".xml", c.file);
        setGameResourceResolver([&](const std::string&) { return path; });
        EXPECT_NE(getDefinitionsWorkbook(), nullptr);
        WorkbookSheet sheet = WorkbookSheet::find("var_data");
        EXPECT_TRUE(sheet.rows().empty());
        EXPECT_EQ(sheet.firstRow().integer(0), 0);
    }
}

TEST_F(DefinitionsWorkbookTest, FirstWorksheetOfANameWinsAndWalkCoversAnySiblingElement)
{
    setDefinitionsWorkbookText(workbookXmlRaw(
        " <Worksheet ss:Name=\"a\"><Table><Row/><Row><Cell><Data>1</Data></Cell></Row></Table></Worksheet>\n"
        " <Note/>\n"
        " <Other ss:Name=\"b\"><Table><Row/><Row><Cell><Data>2</Data></Cell></Row></Table></Other>\n"
        " <Worksheet ss:Name=\"a\"><Table><Row/><Row><Cell><Data>3</Data></Cell></Row></Table></Worksheet>\n"));
    EXPECT_EQ(firstColumn(WorkbookSheet::find("a")), std::vector<int>({1}));
    EXPECT_EQ(firstColumn(WorkbookSheet::find("b")), std::vector<int>({2}));
    EXPECT_FALSE(WorkbookSheet::find("A").exists()); // names match case-sensitively
}

TEST_F(DefinitionsWorkbookTest, TableLookupByNameOrFirstChild)
{
    setDefinitionsWorkbookText(workbookXmlRaw(
        " <Worksheet ss:Name=\"s\"><WorksheetOptions/><Table><Row/><Row><Cell><Data>5</Data></Cell></Row></Table>"
        "</Worksheet>\n"));
    EXPECT_EQ(firstColumn(WorkbookSheet::find("s")), std::vector<int>({5}));
    // Loaders that take the first child find the options element and read nothing.
    WorkbookSheet firstChild = WorkbookSheet::find("s", WorkbookSheet::TableLookup::FirstChild);
    EXPECT_TRUE(firstChild.exists());
    EXPECT_TRUE(firstChild.rows().empty());
}

TEST_F(DefinitionsWorkbookTest, RowWalkEndsAtFirstRowWithoutData)
{
    const std::string rows = "<Row><Cell><Data>hdr</Data></Cell></Row>"
                             "<Row><Cell><Data>1</Data></Cell></Row>"
                             "<Row><Cell><Data></Data></Cell></Row>" // Data without text
                             "<Row><Cell><Data>3</Data></Cell></Row>"
                             "<Row><Cell/></Row>" // first cell empty of Data
                             "<Row><Cell><Data>5</Data></Cell></Row>"
                             "<Row/>" // no cell at all
                             "<Row><Cell><Data>7</Data></Cell></Row>";
    setDefinitionsWorkbookText(workbookXmlRaw("<Worksheet ss:Name=\"s\"><Table>" + rows + "</Table></Worksheet>"));
    WorkbookSheet sheet = WorkbookSheet::find("s");
    using End = WorkbookSheet::RowEnd;
    EXPECT_EQ(firstColumn(sheet, End::MissingData), std::vector<int>({1, 0, 3}));
    EXPECT_EQ(firstColumn(sheet, End::MissingText), std::vector<int>({1}));
    EXPECT_EQ(firstColumn(sheet, End::None), std::vector<int>({1, 0, 3, 0, 5, 0, 7}));
    EXPECT_EQ(sheet.header().text(0), "hdr");
    EXPECT_EQ(sheet.firstRow().integer(0), 1);
}

TEST_F(DefinitionsWorkbookTest, CellsAreReadByPositionIgnoringIndexAndTypes)
{
    setDefinitionsWorkbookText(workbookXmlRaw(
        "<Worksheet ss:Name=\"s\"><Table><Row/>"
        "<Row><Cell><Data ss:Type=\"Number\">10</Data></Cell>"
        "<Cell ss:Index=\"4\"><Data>40</Data></Cell>"
        "<Cell ss:Formula=\"=A1\"><Data>50</Data></Cell>"
        "<Comment/>"
        "<Cell><Data> x &amp; y </Data></Cell></Row>"
        "</Table></Worksheet>"));
    WorkbookRow row = WorkbookSheet::find("s").firstRow();
    EXPECT_EQ(row.integer(0), 10);
    EXPECT_EQ(row.integer(1), 40); // the skipped columns shift everything after them
    EXPECT_EQ(row.integer(2), 50); // a formula cell reads by its stored text
    EXPECT_EQ(row.text(3), "");    // any sibling element counts as the next column
    EXPECT_FALSE(row.hasData(3));
    EXPECT_EQ(row.text(4), " x & y "); // entities decoded, white space kept
    // Past the end of the row: defaults, no crash.
    EXPECT_EQ(row.text(20), "");
    EXPECT_EQ(row.integer(20), 0);
    EXPECT_FLOAT_EQ(row.real(-1), 0.0f);
    EXPECT_TRUE(row.intList(20).empty());
}

TEST(WorkbookValues, NumbersFollowAtoiAndAtof)
{
    struct Case {
        const char* text;
        int integer;
        float real;
    } cases[] = {
        {"12.7", 12, 12.7f}, {"1e3", 1, 1000.0f}, {"", 0, 0.0f},      {"  -42x", -42, -42.0f},
        {"+7", 7, 7.0f},     {"abc", 0, 0.0f},    {"0.25", 0, 0.25f}, {"99999999999", 2147483647, 99999999999.0f},
        {"-1e400", -1, -3.4028235e38f}, {"nan", 0, 0.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(workbookInt(c.text), c.integer);
        EXPECT_FLOAT_EQ(workbookFloat(c.text), c.real);
    }
    EXPECT_EQ(workbookInt(nullptr), 0);
    EXPECT_EQ(workbookFloatToInt(12.9f), 12);
    EXPECT_EQ(workbookFloatToInt(-12.9f), -12);
    EXPECT_EQ(workbookFloatToInt(1e30f), 2147483647); // would be undefined as a plain cast
    EXPECT_EQ(workbookFloatToInt(-1e30f), -2147483647 - 1);
}

TEST(WorkbookValues, ListsSkipEmptyPieces)
{
    EXPECT_EQ(workbookIntList("3;;5;"), std::vector<int>({3, 5}));
    EXPECT_EQ(workbookIntList(";1;x;2"), std::vector<int>({1, 0, 2}));
    EXPECT_TRUE(workbookIntList(";;;").empty());
    EXPECT_TRUE(workbookIntList("").empty());
    EXPECT_EQ(workbookFloatList("0.5;;1.5"), std::vector<float>({0.5f, 1.5f}));
    EXPECT_EQ(workbookTextList("a;;b c;"), std::vector<std::string>({"a", "b c"}));
}
