/*
 * Checks how workbook XML becomes rows and values: the resolver supplies a path, the document is
 * opened once and kept, a sheet is looked up by name, and its rows hand out cells by zero-based
 * column. Most tests skip the file and set the workbook text directly. The document and the
 * resolver are global, so a reset is needed before another file can be loaded; a release, by
 * contrast, leaves the workbook closed. The last tests cover the conversions from cell text to
 * numbers and lists, which need no workbook.
 */
#include "engine/core/CCLog.h"
#include "game/foundation/DefinitionsWorkbook.h"
#include "game/foundation/GameResources.h"
#include "support/TestFiles.h"
#include "WorkbookFixture.h"

#include <gtest/gtest.h>
#include <tinyxml2.h>

using namespace foundation_test;

namespace {

// Some tests install resolvers that refer to their own local variables. Those are gone by the time
// TearDown runs, so the resolver is dropped here before a later test can call it.
class DefinitionsWorkbookTest : public ::testing::Test {
protected:
    void TearDown() override
    {
        resetDefinitionsWorkbook();
        setGameResourceResolver(nullptr);
    }
};

// Collects column 0 of the rows the walk visits, which leaves out the header row. A first cell
// without a number reads as 0, so a 0 in the result shows that the row was visited and not that it
// held a zero.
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
    // The same pointer shows that the second call hands back the document already loaded and does
    // not parse the file again.
    EXPECT_EQ(getDefinitionsWorkbook(), first);
    EXPECT_EQ(WorkbookSheet::find("var_data").firstRow().integer(0), 7);

    releaseDefinitionsWorkbook();
    // The file is still on disk and the resolver still installed, so null here means that a
    // release bars loading. The repeated call shows that asking once does not lift the bar.
    EXPECT_EQ(getDefinitionsWorkbook(), nullptr);
    EXPECT_EQ(getDefinitionsWorkbook(), nullptr);
    EXPECT_FALSE(WorkbookSheet::find("var_data").exists());
}

// A file that cannot be used still gives a document, not null, so callers find no rows and read
// defaults. The null document is kept for the state after a release.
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
        // The loop variable is a reference into the array, so subtracting the array's start gives
        // the case's index and with it a file name of its own. In the missing case nothing is
        // written and the path leads nowhere.
        std::string path = dir.path() + "/configs_" + std::to_string(&c - cases) + ".xml";
        if (c.file)
            path = dir.write("configs_" + std::to_string(&c - cases) + ".xml", c.file);
        setGameResourceResolver([&](const std::string&) { return path; });
        EXPECT_NE(getDefinitionsWorkbook(), nullptr);
        WorkbookSheet sheet = WorkbookSheet::find("var_data");
        // In the truncated case a cell holding 1 comes before the break, yet no row may appear: a
        // document that fails to parse counts as having no sheets at all.
        EXPECT_TRUE(sheet.rows().empty());
        EXPECT_EQ(sheet.firstRow().integer(0), 0);
    }
}

TEST_F(DefinitionsWorkbookTest, FirstWorksheetOfANameWinsAndWalkCoversAnySiblingElement)
{
    // Two sheets are named "a", holding 1 and 3, and the first must win. The sheet "b" sits in an
    // element that is not called Worksheet, and the unnamed Note before it must not stop the
    // search.
    setDefinitionsWorkbookText(workbookXmlRaw(
        " <Worksheet ss:Name=\"a\"><Table><Row/><Row><Cell><Data>1</Data></Cell></Row></Table></Worksheet>\n"
        " <Note/>\n"
        " <Other ss:Name=\"b\"><Table><Row/><Row><Cell><Data>2</Data></Cell></Row></Table></Other>\n"
        " <Worksheet ss:Name=\"a\"><Table><Row/><Row><Cell><Data>3</Data></Cell></Row></Table></Worksheet>\n"));
    EXPECT_EQ(firstColumn(WorkbookSheet::find("a")), std::vector<int>({1}));
    EXPECT_EQ(firstColumn(WorkbookSheet::find("b")), std::vector<int>({2}));
    EXPECT_FALSE(WorkbookSheet::find("A").exists()); // names match case-sensitively
}

TEST_F(DefinitionsWorkbookTest, TableIsFoundBehindNamesAndOptionsFirstChildOtherwise)
{
    // In sheet "s" the Table is the third child, and both lookups must find it there. FirstChild
    // is therefore a fallback: it takes the first child only when no Table exists, as in sheet
    // "t".
    setDefinitionsWorkbookText(workbookXmlRaw(
        " <Worksheet ss:Name=\"s\"><Names/><WorksheetOptions/><Table><Column ss:Width=\"40\"/><Row/>"
        "<Row><Cell><Data>5</Data></Cell></Row></Table></Worksheet>\n"
        " <Worksheet ss:Name=\"t\"><Tbl><Row/><Row><Cell><Data>6</Data></Cell></Row></Tbl></Worksheet>\n"));
    using Lookup = WorkbookSheet::TableLookup;
    EXPECT_EQ(firstColumn(WorkbookSheet::find("s")), std::vector<int>({5}));
    EXPECT_EQ(firstColumn(WorkbookSheet::find("s", Lookup::FirstChild)), std::vector<int>({5}));
    // Without a "Table", only the loaders that take the first child read the rows.
    EXPECT_FALSE(WorkbookSheet::find("t").exists());
    EXPECT_EQ(firstColumn(WorkbookSheet::find("t", Lookup::FirstChild)), std::vector<int>({6}));
}

TEST_F(DefinitionsWorkbookTest, RowWalkEndsAtFirstRowWithoutData)
{
    // MissingData stops at a row whose first cell has no Data element, so it passes the empty Data
    // (read as 0) and gives 1, 0, 3. MissingText stops already at that empty Data and gives 1.
    // None runs through all seven rows after the header, with 0 for each that has no number.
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

TEST_F(DefinitionsWorkbookTest, CellsArePlacedByIndexAndSkippedColumnsReadAsMissing)
{
    // Index counts from 1 and columns from 0, so Index 4 puts 40 in column 3 and the formula cell
    // follows in 4. Comment takes 5 and the spaced text 6. Index 3 would mean column 2, which lies
    // behind, so that cell goes to 7, and the one with Index x to 8. Index 12 jumps to 11.
    setDefinitionsWorkbookText(workbookXmlRaw(
        "<Worksheet ss:Name=\"s\"><Table><Row/>"
        "<Row><Cell><Data ss:Type=\"Number\">10</Data></Cell>"
        "<Cell ss:Index=\"4\"><Data>40</Data></Cell>"
        "<Cell ss:Formula=\"=A1\"><Data>50</Data></Cell>"
        "<Comment/>"
        "<Cell><Data> x &amp; y </Data></Cell>"
        "<Cell ss:Index=\"3\"><Data>backwards</Data></Cell>"
        "<Cell ss:Index=\"x\"><Data>not a number</Data></Cell>"
        "<Cell ss:Index=\"12\"/></Row>"
        "</Table></Worksheet>"));
    WorkbookRow row = WorkbookSheet::find("s").firstRow();
    EXPECT_EQ(row.integer(0), 10);
    for (int skipped : {1, 2}) {
        // Index 4 jumps over columns 1 and 2. They read as missing, which differs from a cell that
        // is present but has no text.
        EXPECT_EQ(row.rawText(skipped), nullptr) << skipped;
        EXPECT_FALSE(row.hasData(skipped)) << skipped;
    }
    EXPECT_EQ(row.integer(3), 40);
    EXPECT_EQ(row.integer(4), 50); // a formula cell reads by its stored text
    EXPECT_EQ(row.text(5), "");    // any sibling element takes the next column
    EXPECT_FALSE(row.hasData(5));
    EXPECT_EQ(row.text(6), " x & y "); // entities decoded, white space kept
    // An index that does not move forward, or is no number, is not honoured: the cell takes the next column.
    EXPECT_EQ(row.text(7), "backwards");
    EXPECT_EQ(row.text(8), "not a number");
    // The padding cell a spreadsheet writes at the end of a short row holds no Data: missing.
    EXPECT_EQ(row.cell(11), nullptr);
    EXPECT_FALSE(row.hasData(11));
    // Past the end of the row: defaults, no crash.
    EXPECT_EQ(row.text(20), "");
    EXPECT_EQ(row.integer(20), 0);
    EXPECT_FLOAT_EQ(row.real(-1), 0.0f);
    EXPECT_TRUE(row.intList(20).empty());

    // The cells as written keep their order, their place and whether they carried an index.
    std::vector<std::pair<int, bool>> written;
    // This list shows elements where they were placed, including the padding cell in column 11
    // that cell() reports as null. The flag tells that an Index attribute was present, not that it
    // was followed: columns 7 and 8 carry true although their indexes were ignored.
    for (const WorkbookCell& cell : row.cellsAsWritten())
        written.emplace_back(cell.column, cell.indexed);
    const std::vector<std::pair<int, bool>> expected{{0, false}, {3, true}, {4, false}, {5, false}, {6, false},
                                                     {7, true},  {8, true}, {11, true}};
    EXPECT_EQ(written, expected);
    // Position 2 in this list is the third element written, the formula cell in column 4;
    // positions are not columns. The attribute is asked for without its prefix, and an absent one
    // gives null.
    EXPECT_STREQ(workbookAttribute(row.cellsAsWritten()[2].element, "Formula"), "=A1");
    EXPECT_EQ(workbookAttribute(row.cellsAsWritten()[0].element, "Formula"), nullptr);
}

TEST_F(DefinitionsWorkbookTest, IndexedGapsEndTheSheetOnlyInTheFirstColumn)
{
    // The first data row skips column 1, which is harmless because its column 0 is filled. The
    // next row starts at Index 2, so its column 0 is missing and the walk ends there, before the
    // row holding 4.
    setDefinitionsWorkbookText(workbookXmlRaw(
        "<Worksheet ss:Name=\"s\"><Table><Row><Cell><Data>h</Data></Cell></Row>"
        "<Row><Cell ss:Index=\"1\"><Data>1</Data></Cell><Cell ss:Index=\"3\"><Data>3</Data></Cell></Row>"
        "<Row><Cell ss:Index=\"2\"><Data>2</Data></Cell></Row>"
        "<Row><Cell><Data>4</Data></Cell></Row>"
        "</Table></Worksheet>"));
    WorkbookSheet sheet = WorkbookSheet::find("s");
    EXPECT_EQ(firstColumn(sheet), std::vector<int>({1}));
    EXPECT_EQ(sheet.firstRow().integer(2), 3);
}

TEST_F(DefinitionsWorkbookTest, SpreadsheetNamesMatchWhateverThePrefix)
{
    const std::string rows = "<Row/><Row><Cell><Data>1</Data></Cell></Row>";
    // What counts is the namespace a prefix is bound to, not its spelling. Here "s" is bound to
    // the spreadsheet namespace and "o" to another one, and the sheet "plain" has an element
    // without a prefix whose name attribute uses a prefix declared on that same element.
    setDefinitionsWorkbookText(
        "<?xml version=\"1.0\"?>\n"
        "<s:Workbook xmlns:s=\"urn:schemas-microsoft-com:office:spreadsheet\" xmlns:o=\"urn:other\">"
        "<s:Worksheet s:Name=\"bound\"><s:Table><s:Row/><s:Row><s:Cell s:Index=\"2\"><s:Data>7</s:Data></s:Cell>"
        "</s:Row></s:Table></s:Worksheet>"
        "<o:Worksheet o:Name=\"other\"><Table>" + rows + "</Table></o:Worksheet>"
        "<s:Worksheet o:Name=\"wrong name attribute\"><Table>" + rows + "</Table></s:Worksheet>"
        "<Worksheet xmlns:ss=\"urn:schemas-microsoft-com:office:spreadsheet\" ss:Name=\"plain\"><Table>" + rows +
        "</Table></Worksheet>"
        "<x:Worksheet x:Name=\"undeclared\"><Table>" + rows + "</Table></x:Worksheet>"
        "</s:Workbook>");
    WorkbookRow bound = WorkbookSheet::find("bound").firstRow();
    EXPECT_EQ(bound.integer(1), 7);
    EXPECT_FALSE(bound.hasData(0));
    EXPECT_EQ(firstColumn(WorkbookSheet::find("plain")), std::vector<int>({1}));
    // The other namespace's elements and attributes, and an undeclared prefix other than "ss", are not the spreadsheet's.
    EXPECT_FALSE(WorkbookSheet::find("other").exists());
    EXPECT_FALSE(WorkbookSheet::find("wrong name attribute").exists());
    EXPECT_FALSE(WorkbookSheet::find("undeclared").exists());
}

TEST_F(DefinitionsWorkbookTest, DataIsTheWholeTextOfRichTextAndNotedCells)
{
    // The pieces of marked-up text are joined in document order: CASE, _2_, TI, T and LE make
    // CASE_2_TITLE. In the next cell the CDATA part gives a literal <B> and the XML comment adds
    // nothing. The second row puts a note before its Data, so the search for Data must go past the
    // first child.
    setDefinitionsWorkbookText(workbookXmlRaw(
        "<ss:Worksheet ss:Name=\"s\"><Table><Row/>"
        "<Row><Cell><ss:Data ss:Type=\"Number\" xmlns=\"http://www.w3.org/TR/REC-html40\">2</ss:Data>"
        "<Comment ss:Author=\"a\"><ss:Data><Font>note</Font></ss:Data></Comment></Cell>"
        "<Cell><Data><B>CASE</B>_2_<I>TI<U>T</U>LE</I></Data></Cell>"
        "<Cell><Data><B>A &amp; </B><![CDATA[<B>]]><!-- a remark --> z</Data></Cell>"
        "<Cell><Data><B></B><!-- nothing --></Data></Cell>"
        "<Cell><Comment><ss:Data>only a note</ss:Data></Comment></Cell>"
        "<Cell><Data ss:Type=\"String\"/></Cell></Row>"
        "<Row><Cell><Comment><ss:Data>note</ss:Data></Comment><Data>3</Data></Cell></Row>"
        "</Table></ss:Worksheet>"));
    WorkbookSheet sheet = WorkbookSheet::find("s");
    EXPECT_EQ(firstColumn(sheet), std::vector<int>({2, 3}));
    WorkbookRow row = sheet.firstRow();
    EXPECT_EQ(row.text(1), "CASE_2_TITLE");
    EXPECT_EQ(row.text(2), "A & <B> z");
    EXPECT_EQ(row.text(2), "A & <B> z"); // read twice, the same
    // hasData asks whether a Data element exists, rawText whether it holds text. Columns 3 and 5
    // have the element but no text, while column 4 has only a note and so has neither.
    EXPECT_TRUE(row.hasData(3));
    EXPECT_EQ(row.rawText(3), nullptr); // markup without text is no text
    EXPECT_FALSE(row.hasData(4));       // a note is not the cell's Data
    EXPECT_EQ(row.rawText(4), nullptr);
    EXPECT_TRUE(row.hasData(5));
    EXPECT_EQ(row.rawText(5), nullptr);
}

// Each case looks for sheets "a" and "b" twice, four lookups in all, and gets at most one line. A
// workbook with neither sheet is reported as a whole and not once for each name, and one that
// lacks only "b" names it once. Sheets with nothing but a header row count as present.
TEST_F(DefinitionsWorkbookTest, AWorkbookWithoutTheGamesWorksheetsOrThatDoesNotParseIsReportedOnce)
{
    std::vector<std::string> lines;
    engine::setLogSink([&](const std::string& line) { lines.push_back(line); });
    det::test::TempDir dir;
    struct Case {
        const char* label;
        std::string file;
        std::vector<std::string> expected; // parts of the expected lines, in order
    } cases[] = {
        {"none of them", workbookXml({{"notes", {{"h"}, {"1"}}}}), {"holds none of the worksheets the game reads"}},
        {"prefixed under another namespace",
         "<Workbook xmlns:o=\"urn:other\"><o:Worksheet o:Name=\"a\"><Table/></o:Worksheet></Workbook>",
         {"holds none of the worksheets the game reads"}},
        {"one missing", workbookXml({{"a", {{"h"}, {"1"}}}}), {"has no worksheet 'b'"}},
        {"does not parse", "<Workbook><Worksheet ss:Name=\"a\">", {"is not well-formed XML"}},
        {"all there", workbookXml({{"a", {{"h"}}}, {"b", {{"h"}}}}), {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        lines.clear();
        const std::string path = dir.write("configs.xml", c.file);
        // Each case overwrites the same file, so without this reset the state left by the case
        // before, released at its end, would keep the new content from being read.
        resetDefinitionsWorkbook();
        setGameResourceResolver([&](const std::string&) { return path; });
        for (int pass = 0; pass < 2; ++pass)
            for (const char* name : {"a", "b"})
                WorkbookSheet::find(name);
        // The lines are counted after the release, so that a report written at that moment is
        // counted too.
        releaseDefinitionsWorkbook();
        // The counts must agree before the loop uses one index for both lists.
        ASSERT_EQ(lines.size(), c.expected.size());
        for (size_t i = 0; i < lines.size(); ++i) {
            EXPECT_NE(lines[i].find(c.expected[i]), std::string::npos) << lines[i];
            EXPECT_NE(lines[i].find(path), std::string::npos) << lines[i];
        }
    }
    engine::setLogSink(nullptr);
}

TEST_F(DefinitionsWorkbookTest, TheSameSheetsReadAlikeInBothStyles)
{
    // A spreadsheet application's save of the generator's rows: rich-text keys, a noted first cell, padding.
    const std::vector<SheetSpec> sheets{
        {"s",
         {{"id", "key", "count", "list", "price"},
          {"1", "CASE_1_TITLE", "3", "1;2", "12.5"},
          {"2", "A_&_B", "4", "", "7"},
          {"3", "plain", "5"},
          {"4", "ABILITY_4_NAME", "6", "9", "1"}}}};
    const std::string generator = workbookXml(sheets);
    const std::string application = appWorkbookXml(sheets);
    det::test::writeFuzzSeed("fuzz_workbook", "application_style", application);
    // Each call replaces the workbook text, so the two styles are read one after the other through
    // the same global document. Six columns are read although the widest row has five, which puts
    // a column past the end into every record. A null rawText is written as <missing>, so a cell
    // without text cannot pass for an ordinary value.
    auto read = [](const std::string& xml) {
        setDefinitionsWorkbookText(xml);
        std::vector<std::string> records;
        for (const WorkbookRow& row : WorkbookSheet::find("s").rows()) {
            std::string record;
            for (int column = 0; column < 6; ++column)
                record += (row.rawText(column) ? row.text(column) : "<missing>") + "|";
            records.push_back(record);
        }
        return records;
    };
    const std::vector<std::string> expected{"1|CASE_1_TITLE|3|1;2|12.5|<missing>|", "2|A_&_B|4|<missing>|7|<missing>|",
                                            "3|plain|5|<missing>|<missing>|<missing>|",
                                            "4|ABILITY_4_NAME|6|9|1|<missing>|"};
    // Row 2 has an empty list and row 3 stops after three cells. In the records both show as
    // <missing>, the first between filled columns and the second at the end of the row.
    EXPECT_EQ(read(application), expected);
    std::vector<std::string> fromGenerator = read(generator);
    // The generator writes an empty Data where the application leaves the cell out: both read as no text.
    EXPECT_EQ(fromGenerator, expected);
}

TEST(WorkbookValues, NumbersFollowAtoiAndAtof)
{
    // The integer reading stops at the first character that is not a digit, so 1e3 gives 1 while
    // the float reading gives 1000. Values out of range are clamped: 99999999999 becomes the
    // largest int, and -1e400 the lowest finite float instead of minus infinity. The text nan
    // gives 0, so no NaN reaches the caller.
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
    // The fraction is cut off towards zero, so -12.9 gives -12 and not -13.
    EXPECT_EQ(workbookFloatToInt(12.9f), 12);
    EXPECT_EQ(workbookFloatToInt(-12.9f), -12);
    EXPECT_EQ(workbookFloatToInt(1e30f), 2147483647); // would be undefined as a plain cast
    // The lowest int is written as a subtraction because 2147483648 does not fit an int, so
    // negating it directly would give a wider type.
    EXPECT_EQ(workbookFloatToInt(-1e30f), -2147483647 - 1);
}

TEST(WorkbookValues, ListsSkipEmptyPieces)
{
    EXPECT_EQ(workbookIntList("3;;5;"), std::vector<int>({3, 5}));
    // Only empty pieces are dropped. The x is not empty, so it stays in the list as 0, the value
    // its text converts to. A dropped piece moves those after it forward, so a position in the
    // result need not match the position in the text.
    EXPECT_EQ(workbookIntList(";1;x;2"), std::vector<int>({1, 0, 2}));
    EXPECT_TRUE(workbookIntList(";;;").empty());
    EXPECT_TRUE(workbookIntList("").empty());
    EXPECT_EQ(workbookFloatList("0.5;;1.5"), std::vector<float>({0.5f, 1.5f}));
    // Text pieces keep their inner spaces, since only the semicolon separates them.
    EXPECT_EQ(workbookTextList("a;;b c;"), std::vector<std::string>({"a", "b c"}));
}
