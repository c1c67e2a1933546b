#include "host/XmlDocument.h"

#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <fstream>

namespace {

TEST(XmlDocumentTest, SelectsNodesAtAnyDepthAndReadsThem)
{
    host::XmlDocument doc;
    ASSERT_TRUE(doc.LoadMemory("<Root><A k='1' e=''>x<B>y</B></A><Deep><A k='2'/></Deep></Root>"));
    EXPECT_EQ(doc.GetRoot().GetName(), "Root");
    auto found = doc.SelectNodes("//A");
    ASSERT_TRUE(found.has_value());
    ASSERT_EQ(found->GetCount(), 2u);
    host::XmlNode first = found->GetNode(0);
    EXPECT_TRUE(first.IsElement());
    EXPECT_EQ(first.GetAttribute("k"), "1");
    EXPECT_TRUE(first.HasAttribute("e"));
    EXPECT_EQ(first.GetAttribute("e"), "");
    EXPECT_FALSE(first.HasAttribute("missing"));
    EXPECT_EQ(first.GetAttribute("missing"), std::nullopt);
    EXPECT_EQ(first.GetText(), "xy");
    ASSERT_EQ(first.GetChildElements().size(), 1u);
    EXPECT_EQ(first.GetChildElements()[0].GetName(), "B");
    EXPECT_EQ(found->GetNode(1).GetAttribute("k"), "2");
    EXPECT_TRUE(found->GetNode(2).IsNull());

    auto none = doc.SelectNodes("//Nothing");
    ASSERT_TRUE(none.has_value());
    EXPECT_EQ(none->GetCount(), 0u);
}

TEST(XmlDocumentTest, FailuresAreCollectedNotPrinted)
{
    struct Case {
        const char* name;
        const char* text;
    };
    const Case cases[] = {
        {"not well-formed", "<a><b></a>"},
        {"empty", ""},
        {"doctype", "<!DOCTYPE a [<!ENTITY e 'x'>]><a>&e;</a>"},
        {"external entity", "<!DOCTYPE a [<!ENTITY e SYSTEM 'file:///etc/passwd'>]><a>&e;</a>"},
    };
    for (const auto& c : cases) {
        host::XmlDocument doc;
        qmtest::StderrCapture captured;
        EXPECT_FALSE(doc.LoadMemory(c.text)) << c.name;
        EXPECT_EQ(captured.Take(), "") << c.name;
        EXPECT_FALSE(doc.IsLoaded()) << c.name;
        EXPECT_FALSE(doc.GetErrors().empty()) << c.name;
    }
}

TEST(XmlDocumentTest, InvalidXPathGivesNoSelection)
{
    host::XmlDocument doc;
    ASSERT_TRUE(doc.LoadMemory("<a/>"));
    qmtest::StderrCapture captured;
    EXPECT_FALSE(doc.SelectNodes("//[").has_value());
    EXPECT_FALSE(doc.SelectNodes("count(//a)").has_value());
    EXPECT_EQ(captured.Take(), "");
    EXPECT_FALSE(doc.GetErrors().empty());
    host::XmlDocument empty;
    EXPECT_FALSE(empty.SelectNodes("//a").has_value());
}

TEST(XmlDocumentTest, LoadsFilesBySystemPath)
{
    std::string dir = qmtest::MakeScratchDir("xmldoc");
    std::ofstream(dir + "/d.xml") << "<d v='ok'/>";
    std::string system_path = dir + "/d.xml";
    for (char& ch : system_path)
        if (ch == '/')
            ch = '\\';
    host::XmlDocument doc;
    ASSERT_TRUE(doc.LoadFile(system_path));
    EXPECT_EQ(doc.GetRoot().GetAttribute("v"), "ok");
    qmtest::StderrCapture captured;
    EXPECT_FALSE(doc.LoadFile(system_path + ".missing"));
    EXPECT_EQ(captured.Take(), "");
    EXPECT_FALSE(doc.IsLoaded());
}

} // namespace
