// `qmdata check` holds every form file of the tree to the form loader's
// rules; each file below breaks one of them.
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <string>
#include <sys/wait.h>

namespace {

// Runs qmdata with the arguments; its two output streams read as one.
qmtest::ProgramRun Qmdata(std::vector<std::string> x_arguments)
{
    x_arguments.insert(x_arguments.begin(), qmtest::BinaryDir() + "/tools/qmdata/qmdata");
    qmtest::ProgramRun run = qmtest::RunProgram(x_arguments);
    run.out += run.err;
    return run;
}

// A table of control records: fields in name order, each record one text per field.
std::string Table(const std::string& x_name, int x_id, const std::string& x_fields, const std::string& x_records)
{
    return "{\"name\": \"" + x_name + "\", \"id\": " + std::to_string(x_id) + ", \"fields\": [" + x_fields +
           "], \"records\": [" + x_records + "]}";
}

const char* const kControlFields =
    "{\"name\": \"Name\", \"type\": \"xdtString\"}, {\"name\": \"Owner\", \"type\": \"xdtString\"}, "
    "{\"name\": \"Type\", \"type\": \"xdtEnum\"}, {\"name\": \"ZOrder\", \"type\": \"xdtInteger\"}";
const char* const kFormTable = "{\"name\": \"A\", \"id\": 1, \"fields\": [{\"name\": \"Type\", \"type\": "
                               "\"xdtEnum\"}], \"records\": [[\"xct_form\"]]}";

struct Case {
    const char* file;   // under Forms/
    std::string tables; // after the form table
    const char* said;   // expected in the report; empty: the file keeps every rule
};

TEST(FormFileRules, CheckHoldsFormFilesToTheLoadersRules)
{
    std::string tree = qmtest::CopyTree("form-rules", {"Forms"});
    const Case cases[] = {
        {"form_Good.xml",
         Table("B", 2, kControlFields,
               "[\"Panel\", \"XDesktop\", \"xct_panel\", \"1\"], [\"Label\", \"Panel\", \"xct_label\", \"2\"]") +
             ", " + Table("Items", -1, "{\"name\": \"Caption\", \"type\": \"xdtString\"}", "[\"A;B|C\"]"),
         ""},
        {"form_Gap.xml", Table("C", 3, kControlFields, "[\"P\", \"XDesktop\", \"xct_panel\", \"1\"]"),
         "form_Gap.xml: table IDs leave a gap after 1"},
        {"form_Late.xml",
         Table("B", 2, kControlFields,
               "[\"Label\", \"Panel\", \"xct_label\", \"2\"], [\"Panel\", \"XDesktop\", \"xct_panel\", \"1\"]"),
         "form_Late.xml: table B (ID 2), record 1: Owner Panel is not an earlier control"},
        {"form_NoZ.xml",
         Table("B", 2, "{\"name\": \"Name\", \"type\": \"xdtString\"}, {\"name\": \"Type\", \"type\": \"xdtEnum\"}",
               "[\"P\", \"xct_panel\"]"),
         "form_NoZ.xml: table B (ID 2), record 1: control without ZOrder"},
        {"form_Twice.xml",
         Table("B", 2, kControlFields,
               "[\"P\", \"XDesktop\", \"xct_panel\", \"1\"], [\"P\", \"XDesktop\", \"xct_panel\", \"2\"]"),
         "form_Twice.xml: table B (ID 2), record 2: Name P used twice"},
    };
    std::string scratch = qmtest::MakeScratchDir("form-rules-specs");
    for (const Case& c : cases) {
        std::string source_json = scratch + "/source_json.json";
        std::ofstream(source_json) << "{\"name\": \"T\", \"tables\": [" << kFormTable << ", " << c.tables << "]}";
        qmtest::ProgramRun built = Qmdata({"build", "--root", tree, source_json, tree + "/Forms/" + c.file});
        ASSERT_EQ(built.status, 0) << c.file << ": " << built.out;
    }
    // A record without one of its table's fields (the writer never makes one).
    std::string lacking = tree + "/Forms/form_Lacking.xml";
    std::string good = qmtest::ReadWholeFile(tree + "/Forms/form_Good.xml");
    std::string::size_type at = good.find(" Owner=\"Panel\"");
    ASSERT_NE(at, std::string::npos);
    std::ofstream(lacking, std::ios::binary) << good.substr(0, at) + good.substr(at + 14);

    qmtest::ProgramRun run = Qmdata({"check", "--root", tree});
    EXPECT_EQ(run.status, 1);
    for (const Case& c : cases) {
        if (*c.said != '\0') {
            EXPECT_NE(run.out.find(c.said), std::string::npos) << c.said << "\n" << run.out;
        }
    }
    EXPECT_NE(run.out.find("form_Lacking.xml: table B (ID 2), record 2: lacks field Owner"), std::string::npos)
        << run.out;
    EXPECT_EQ(run.out.find("form_Good.xml"), std::string::npos) << "values with ; and | read back: " << run.out;
}

} // namespace
