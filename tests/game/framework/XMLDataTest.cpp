#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <memory>

#include "engine/core/KAtomicFile.h"
#include "engine/core/KMiscTools.h"
#include "engine/core/KResource.h"
#include "game/framework/XMLData.h"
#include "tests/support/TestSupport.h"

namespace {

using testsupport::readFile;
using testsupport::writeFile;

std::unique_ptr<XMLData> parse(const std::string &text) {
    auto node = std::make_unique<XMLData>();
    node->LoadFromMemory(text.data(), text.size(), false, "memory");
    return node;
}

std::string written(XMLData *node) {
    return node->Write(0);
}

class XMLDataTest : public ::testing::Test {
protected:
    void SetUp() override {
        KMiscTools::resetLog();
        KMiscTools::startLog(dir.file("log.txt").c_str(), "Orvanta 2", "1.00");
        XMLData::ResetCorruptionFlag();
    }
    void TearDown() override {
        KMiscTools::resetLog();
        XMLData::ResetCorruptionFlag();
        KAtomicFile::setWriteFunction(nullptr);
    }
    bool logged(const std::string &line) {
        return readFile(dir.file("log.txt")).find(": " + line + "\n") != std::string::npos;
    }
    testsupport::TempDir dir;
};

// [SECTION] Writer and reader

TEST_F(XMLDataTest, WriterBytes) {
    XMLData root;
    root.SetName("root");
    root.SetProperty("zeta", "1");
    root.SetProperty("alpha", "a b");
    root.SetProperty("mid", "");
    root.AddChild("empty")->SetProperty("k", "v");
    root.AddChild("text")->SetValueString("hello world");
    XMLData *both = root.AddChild("both");
    both->SetValueString("lost");
    both->AddChild("inner")->SetValueString("v");
    both->AddChild("deep")->AddChild("leaf");
    EXPECT_EQ(written(&root), "<root alpha=\"a b\" mid=\"\" zeta=\"1\">\n"
                              "   <empty k=\"v\"/>\n"
                              "   <text>hello world</text>\n"
                              "   <both>\n"
                              "      <inner>v</inner>\n"
                              "      <deep>\n"
                              "         <leaf/>\n"
                              "      </deep>\n"
                              "   </both>\n"
                              "</root>\n");
    // Taken before the look-up below moves the cursor.
    XMLData *afterWriting = root.CurrentChild();
    EXPECT_EQ(root.GetChild("text")->Write(2), "      <text>hello world</text>\n");
    EXPECT_EQ(afterWriting, root.ChildAt(0)) << "writing leaves the cursor on the first child";
}

TEST_F(XMLDataTest, RoundTripWithinTheFormat) {
    XMLData root;
    root.SetName("save");
    XMLData *a = root.AddChild("a");
    a->SetProperty("odd", "x <y> = /z\nline\ttab");
    a->SetProperty("empty", "");
    root.AddChild("b")->SetValueString("value > with  inner blanks and trailing ");
    XMLData::AddStringVector(root.AddChild("noList"), {});
    XMLData::AddBoolMap(root.AddChild("noMap"), {});
    XMLData::AddStringVector(root.AddChild("list"), {"one", "", "three"});
    XMLData::AddIntMap(root.AddChild("map"), {{"b", -2}, {"a", 7}});
    XMLData::AddFloatMap(root.AddChild("floats"), {{"x", 1.5f}});
    XMLData::AddStringMap(root.AddChild("strings"), {{"k", "text"}});

    std::string text = written(&root);
    auto back = parse(text);
    EXPECT_EQ(written(back.get()), text);
    EXPECT_EQ(back->GetName(), "save");
    EXPECT_EQ(back->GetChild("a")->GetProperty("odd"), "x <y> = /z\nline\ttab");
    EXPECT_TRUE(back->GetChild("a")->IsClosed());
    EXPECT_EQ(back->GetChild("b")->GetValue(), "value > with  inner blanks and trailing ");
    EXPECT_TRUE(XMLData::GetStringVector(back->GetChild("noList")).empty());
    EXPECT_TRUE(XMLData::GetBoolMap(back->GetChild("noMap")).empty());
    EXPECT_EQ(back->GetChild("noList")->GetChildCount(), 0);
    EXPECT_EQ(XMLData::GetStringVector(back->GetChild("list")),
              (std::vector<std::string>{"one", "", "three"}));
    EXPECT_EQ(XMLData::GetIntMap(back->GetChild("map")),
              (std::map<std::string, int32_t>{{"a", 7}, {"b", -2}}));
    EXPECT_EQ(XMLData::GetFloatMap(back->GetChild("floats")).at("x"), 1.5f);
    EXPECT_EQ(XMLData::GetStringMap(back->GetChild("strings")).at("k"), "text");
}

TEST_F(XMLDataTest, TextWithMarkupCharactersSurvivesSaveAndLoad) {
    const std::string texts[] = {
        "Tom <3 & \"Ann\"",        "say \"hi\" > bye", " leading blank", "&amp; kept",
        "a&b;c & &#;&#x41;&#999;", "'single'",         "</x>",           "   "};
    for (const std::string &text : texts) {
        XMLData root;
        root.SetName("save");
        XMLData *node = root.AddChild("name");
        node->SetValueString(text);
        node->SetProperty("say", text.c_str());
        std::string bytes = written(&root);
        auto back = parse(bytes);
        ASSERT_NE(back->GetChild("name"), nullptr) << bytes;
        EXPECT_EQ(back->GetChildCount(), 1) << bytes;
        EXPECT_EQ(back->GetChild("name")->GetValue(), text) << bytes;
        EXPECT_EQ(back->GetChild("name")->GetProperty("say"), text) << bytes;
        EXPECT_EQ(written(back.get()), bytes);
    }
    XMLData node;
    node.SetName("n");
    node.SetValueString("Tom <3 & \"Ann\"");
    node.SetProperty("p", "a>b");
    EXPECT_EQ(written(&node), "<n p=\"a&gt;b\">Tom &lt;3 &amp; &quot;Ann&quot;</n>\n");
    // Escapes read back, "&apos;" too; any other "&" reads as it stands, as
    // in files written before escaping.
    auto old = parse("<n k=\"&quot;&apos;&lt;\">AT&T &lt;&gt;&amp;&#32;&unknown; &#65</n>");
    EXPECT_EQ(old->GetValue(), "AT&T <>& &unknown; &#65");
    EXPECT_EQ(old->GetProperty("k"), "\"'<");
}

TEST_F(XMLDataTest, NamesAndKeysThatWouldEndATagAreQuoted) {
    // Only a damaged file gives such names; what is written of them must
    // read back the same.
    for (const char *document : {"<\"a b\" \"k/ey\"=\"v\"><\"/c\"/><d>x</d></\"a b\">",
                                 "<\"x>y\">t</\"x>y\">", "", "<r><></></r>"}) {
        auto first = parse(document);
        std::string bytes = written(first.get());
        EXPECT_EQ(written(parse(bytes).get()), bytes) << document;
    }
    XMLData unnamed;
    EXPECT_EQ(written(&unnamed), "<></>\n");
    EXPECT_EQ(written(parse(written(&unnamed)).get()), "<></>\n");
    auto named = parse("<\"a b\" \"k/ey\"=\"v\"><\"/c\"/></\"a b\">");
    EXPECT_EQ(named->GetName(), "a b");
    EXPECT_EQ(named->GetProperty("k/ey"), "v");
    EXPECT_NE(named->GetChild("/c"), nullptr);
}

TEST_F(XMLDataTest, ReaderRules) {
    // Leading white space of a value is dropped, trailing kept.
    EXPECT_EQ(parse("<a>  word </a>")->GetValue(), "word ");
    // A double quote in the file ends a property value early.
    EXPECT_EQ(parse("<a k=\"x\"y\"/>")->GetProperty("k"), "x");
    // Unquoted values; a key without "=" runs into the next key.
    auto loose = parse("<a k=v flag n=\"1\"/>");
    EXPECT_EQ(loose->GetProperties(), (std::map<std::string, std::string>{{"k", "v"}, {"flagn", "1"}}));
    EXPECT_TRUE(loose->IsClosed());
    // A blank before the ">" of a closing tag leaves the ">" to the parent.
    auto blank = parse("<r><a>t</a ></r>");
    EXPECT_EQ(blank->GetChild("a")->GetValue(), "t");
    EXPECT_EQ(blank->GetValue(), ">");
    // A closing tag with another name still ends the element.
    auto mismatch = parse("<r><a>x</b><c/></r>");
    EXPECT_EQ(mismatch->GetChildCount(), 2);
    EXPECT_NE(mismatch->GetChild("c"), nullptr);
    // The source may end inside an element.
    auto cut = parse("<r><a>text");
    EXPECT_EQ(cut->GetChild("a")->GetValue(), "text");
    EXPECT_EQ(parse("<r><")->GetChildCount(), 0);
    // A declaration is an element like any other.
    auto declared = parse("<?xml version=\"1.0\"?>\n<r><x/></r>");
    EXPECT_EQ(declared->GetName(), "?xml");
    EXPECT_EQ(declared->GetProperty("version"), "1.0");
    EXPECT_NE(declared->GetChild("r")->GetChild("x"), nullptr);
    // A first byte other than "<" is dropped, the rest up to "<" is the
    // value, and the root element becomes a child.
    XMLData named;
    named.SetName("kept");
    std::string bom = "\xEF\xBB\xBF<r><a/></r>";
    named.LoadFromMemory(bom.data(), bom.size(), false, "bom");
    EXPECT_EQ(named.GetName(), "kept");
    EXPECT_EQ(named.GetValue(), "\xBB\xBF");
    EXPECT_NE(named.GetChild("r")->GetChild("a"), nullptr);
}

TEST_F(XMLDataTest, NestingBeyondTheLimitIsRefusedAndLeavesTheNodeAsItWas) {
    auto nested = [](int levels) {
        std::string text;
        for (int i = 0; i < levels; ++i) text += "<a>";
        return text;
    };
    // The element read into the node, then kMaxDepth levels below it.
    XMLData deepest;
    std::string limit = "<r x=\"1\">" + nested(XMLData::kMaxDepth);
    ASSERT_TRUE(deepest.LoadFromMemory(limit.data(), limit.size(), false, "limit"));
    int levels = 0;
    for (XMLData *node = deepest.FirstChild(); node; node = node->FirstChild()) ++levels;
    EXPECT_EQ(levels, XMLData::kMaxDepth);

    XMLData node;
    node.SetName("keep");
    node.SetProperty("k", "v");
    node.AddChild("old");
    const std::string before = written(&node);
    // One level too many, and far too many for the stack.
    for (int depth : {XMLData::kMaxDepth + 1, 100000}) {
        SCOPED_TRACE(depth);
        std::string text = "<r x=\"1\">value" + nested(depth);
        EXPECT_FALSE(node.LoadFromMemory(text.data(), text.size(), false, "deep"));
        EXPECT_EQ(written(&node), before);
        EXPECT_EQ(node.GetChildCount(), 1);
    }
    EXPECT_TRUE(logged("XMLData()  File 'deep' is nested deeper than 256 levels"));
    EXPECT_FALSE(XMLData::CorruptionDetected());
    // The node still takes a document after its old children.
    std::string more = "<keep><new/></keep>";
    ASSERT_TRUE(node.LoadFromMemory(more.data(), more.size(), false, "more"));
    ASSERT_EQ(node.GetChildCount(), 2);
    EXPECT_EQ(node.ChildAt(0)->GetName(), "old");
    EXPECT_EQ(node.ChildAt(1)->GetName(), "new");
}

TEST_F(XMLDataTest, ParsesFromAResource) {
    ASSERT_TRUE(writeFile(dir.file("a.dat"), "<r k=\"1\"><a/></r><after/>"));
    KResource resource;
    ASSERT_EQ(resource.openResource(dir.file("a.dat").c_str()), K_RES_OK);
    XMLData node(nullptr, &resource);
    EXPECT_EQ(node.GetName(), "r");
    EXPECT_EQ(node.GetChildCount(), 1);
    unsigned char opening = 0;
    ASSERT_EQ(resource.read(&opening, 1), K_RES_OK);
    EXPECT_EQ(node.ReadTag(&resource, true, true), "after");
    int32_t position = -1;
    resource.tell(&position);
    EXPECT_EQ(position, 17) << "rewound onto the \"<\"";
}

// [SECTION] Files

TEST_F(XMLDataTest, SecondFileMergesIntoTheRoot) {
    ASSERT_TRUE(writeFile(dir.file("one.dat"), "<data a=\"1\" b=\"1\"><x/></data>"));
    ASSERT_TRUE(writeFile(dir.file("two.dat"), "<more b=\"2\"><y/><z/></more>"));
    XMLData root;
    ASSERT_TRUE(root.Load(dir.file("one.dat").c_str(), false));
    ASSERT_TRUE(root.Load(dir.file("two.dat").c_str(), false));
    EXPECT_EQ(root.GetName(), "more");
    EXPECT_EQ(root.GetProperties(), (std::map<std::string, std::string>{{"a", "1"}, {"b", "2"}}));
    EXPECT_EQ(root.GetChildCount(), 3);
    EXPECT_EQ(root.ChildAt(0)->GetName(), "x");
    EXPECT_EQ(root.ChildAt(2)->GetName(), "z");
    // An empty element loaded first does not stop later files' content.
    XMLData other;
    ASSERT_TRUE(writeFile(dir.file("empty.dat"), "<e/>"));
    ASSERT_TRUE(other.Load(dir.file("empty.dat").c_str(), false));
    ASSERT_TRUE(other.Load(dir.file("two.dat").c_str(), false));
    EXPECT_EQ(other.GetChildCount(), 2);
}

TEST_F(XMLDataTest, MissingFileIsLoggedAndLeavesTheNode) {
    XMLData node;
    node.SetName("n");
    std::string path = dir.file("missing.dat");
    EXPECT_FALSE(node.Load(path.c_str(), false));
    EXPECT_TRUE(logged("XMLData()  Cannot load file '" + path + "'"));
    EXPECT_EQ(node.GetName(), "n");
}

TEST_F(XMLDataTest, Checksum) {
    EXPECT_EQ(XMLData::Checksum("abc", 3), 294u);
    EXPECT_EQ(XMLData::Checksum("\xE9", 1), 0xFFFFFFE9u) << "bytes count as signed";

    XMLData doc;
    doc.SetName("profile");
    doc.AddChild("é")->SetValueString("ünïcode");
    std::string path = dir.file("p.xml");
    doc.Save(path.c_str(), true);
    std::string bytes = readFile(path);
    std::string body = written(&doc);
    ASSERT_EQ(bytes.size(), body.size() + 4);
    EXPECT_EQ(bytes.substr(4), body);
    uint32_t sum = XMLData::Checksum(body.data(), body.size());
    EXPECT_EQ(bytes.substr(0, 4), std::string({char(sum), char(sum >> 8), char(sum >> 16), char(sum >> 24)}));

    XMLData good;
    ASSERT_TRUE(good.Load(path.c_str(), true));
    EXPECT_EQ(written(&good), body);
    EXPECT_FALSE(XMLData::CorruptionDetected());

    bytes[10] ^= 1;
    ASSERT_TRUE(writeFile(path, bytes));
    XMLData bad;
    bad.SetName("untouched");
    EXPECT_FALSE(bad.Load(path.c_str(), true));
    EXPECT_EQ(bad.GetName(), "untouched");
    EXPECT_EQ(bad.GetChildCount(), 0);
    EXPECT_TRUE(XMLData::CorruptionDetected());
    EXPECT_TRUE(logged("XMLData()  Corruption in file '" + path + "'"));

    // The stream forms sum from the current position to the end.
    KResource resource;
    ASSERT_EQ(resource.openResource(path.c_str()), K_RES_OK);
    resource.seek(0, 4);
    EXPECT_EQ(XMLData::ChecksumResource(&resource), XMLData::Checksum(bytes.data() + 4, bytes.size() - 4));
    FILE *file = std::fopen(path.c_str(), "rb");
    ASSERT_NE(file, nullptr);
    std::fseek(file, 4, SEEK_SET);
    EXPECT_EQ(XMLData::ChecksumFile(file), XMLData::Checksum(bytes.data() + 4, bytes.size() - 4));
    std::fclose(file);

    XMLData later;
    EXPECT_TRUE(later.Load(dir.file("p.xml").c_str(), false));
    EXPECT_TRUE(XMLData::CorruptionDetected()) << "the flag stays set";
}

TEST_F(XMLDataTest, EmptyFileLoadsWithAndWithoutChecksum) {
    ASSERT_TRUE(writeFile(dir.file("empty.xml"), ""));
    for (bool checksum : {false, true}) {
        XMLData node;
        node.SetName("n");
        EXPECT_TRUE(node.Load(dir.file("empty.xml").c_str(), checksum));
        EXPECT_EQ(written(&node), "<n/>\n");
    }
    EXPECT_FALSE(XMLData::CorruptionDetected());
    XMLData shortFile;
    EXPECT_FALSE(shortFile.LoadFromMemory("\x01", 1, true, "short")) << "missing checksum bytes count as 0";
}

ssize_t failingWrite(int fd, const void *data, size_t size) {
    static bool wroteSome = false;
    if (!wroteSome) {
        wroteSome = true;
        return ::write(fd, data, size < 4 ? size : 4);
    }
    errno = ENOSPC;
    return -1;
}

// A save that cannot be written is a result the caller reports; the
// process goes on and the file on disk is as it was.
TEST_F(XMLDataTest, UnwritableTargetIsReportedAndTheProcessGoesOn) {
    ASSERT_TRUE(writeFile(dir.file("plain"), "x"));
    std::string path = dir.file("plain/p.xml");
    XMLData doc;
    doc.SetName("p");
    errno = 0;
    EXPECT_FALSE(doc.Save(path.c_str(), true));
    EXPECT_EQ(errno, ENOTDIR);
    EXPECT_TRUE(logged("XMLData()  Cannot save file '" + path + "': " + std::strerror(ENOTDIR)));
    EXPECT_EQ(readFile(dir.file("plain")), "x");
}

TEST_F(XMLDataTest, WriteFailingMidwayKeepsTheOldFile) {
    std::string path = dir.file("p.xml");
    ASSERT_TRUE(writeFile(path, "<old/>\n"));
    XMLData doc;
    doc.SetName("newer");
    doc.AddChild("child");
    KAtomicFile::setWriteFunction(failingWrite);
    errno = 0;
    EXPECT_FALSE(doc.Save(path.c_str(), false));
    EXPECT_EQ(errno, ENOSPC);
    KAtomicFile::setWriteFunction(nullptr);
    EXPECT_TRUE(logged("XMLData()  Cannot save file '" + path + "': " + std::strerror(ENOSPC)));
    EXPECT_EQ(readFile(path), "<old/>\n");
    EXPECT_TRUE(doc.Save(path.c_str(), false));
}

TEST_F(XMLDataTest, BackupIsAByteCopyThatLivesUntilErased) {
    XMLData doc;
    doc.SetName("GAME");
    doc.AddChild("player")->SetPropertyInt("day", 7);
    std::string path = dir.file("v43_Ann__GAME.xml");
    doc.Save(path.c_str(), true);
    std::string original = readFile(path);

    XMLData::BackupAndErase(path.c_str(), true);
    EXPECT_FALSE(testsupport::fileExists(path));
    EXPECT_EQ(readFile(path + "_BACKUP"), original);
    XMLData::EraseBackup(path.c_str());
    EXPECT_FALSE(testsupport::fileExists(path + "_BACKUP"));

    // Erasing what is not there is no failure: no log line, no backup.
    XMLData::EraseBackup(path.c_str());
    XMLData::BackupAndErase(path.c_str(), true);
    XMLData::BackupAndErase(path.c_str(), false);
    EXPECT_FALSE(logged("XMLData()  Cannot erase file '" + path + "_BACKUP'"));
    EXPECT_FALSE(logged("XMLData()  Cannot load file '" + path + "'"));
    EXPECT_FALSE(logged("XMLData()  Cannot erase file '" + path + "'"));
    EXPECT_FALSE(testsupport::fileExists(path + "_BACKUP"));

    // One that is there but cannot be read (here a folder) is kept when its
    // backup fails, and an earlier backup is not replaced by an empty one.
    std::string unreadable = dir.file("u.xml");
    ASSERT_EQ(mkdir(unreadable.c_str(), 0700), 0);
    ASSERT_TRUE(writeFile(unreadable + "_BACKUP", "earlier"));
    EXPECT_FALSE(XMLData::Backup(unreadable.c_str()));
    XMLData::BackupAndErase(unreadable.c_str(), true);
    EXPECT_TRUE(testsupport::fileExists(unreadable));
    EXPECT_EQ(readFile(unreadable + "_BACKUP"), "earlier");
    EXPECT_TRUE(logged("XMLData()  Cannot erase file '" + unreadable + "'"));
    ASSERT_TRUE(writeFile(dir.file("c.xml"), "<c/>"));
    EXPECT_TRUE(XMLData::Backup(dir.file("c.xml").c_str()));

    ASSERT_TRUE(writeFile(dir.file("b.xml"), "<b/>"));
    XMLData::BackupAndErase(dir.file("b.xml").c_str(), false);
    EXPECT_FALSE(testsupport::fileExists(dir.file("b.xml")));
    EXPECT_FALSE(testsupport::fileExists(dir.file("b.xml_BACKUP")));
}

TEST_F(XMLDataTest, BackupThatCannotBeWrittenIsReportedAndTheProcessGoesOn) {
    std::string path = dir.file("g.xml");
    ASSERT_TRUE(writeFile(path, "<g/>"));
    // A folder where the copy should go: the copy cannot replace it.
    ASSERT_EQ(mkdir((path + "_BACKUP").c_str(), 0700), 0);
    EXPECT_FALSE(XMLData::Backup(path.c_str()));
    EXPECT_TRUE(logged("XMLData()  Cannot save file '" + path + "_BACKUP'"));
    EXPECT_EQ(readFile(path), "<g/>");
    // The save that follows still replaces the file.
    XMLData doc;
    doc.SetName("newer");
    doc.Save(path.c_str(), false);
    EXPECT_EQ(readFile(path), "<newer/>\n");
}

// [SECTION] Children

TEST_F(XMLDataTest, CursorLookups) {
    auto root = parse("<r><item id=\"1\"/><item/><other/><item id=\"3\"/></r>");
    XMLData *child[4];
    for (int i = 0; i < 4; ++i)
        child[i] = root->ChildAt(i);
    EXPECT_EQ(root->FirstChild(), child[0]);
    EXPECT_EQ(root->NextChildNamed("item"), child[1]) << "skips the first child";
    root->FirstChild();
    EXPECT_EQ(root->NextChildNamed("other"), child[2]);
    EXPECT_EQ(root->GetChild("ITEM"), nullptr) << "entry names are case-sensitive";
    EXPECT_EQ(root->NextChildNamed("item"), nullptr) << "after a failed lookup";
    EXPECT_EQ(root->CurrentChild(), nullptr);

    EXPECT_EQ(root->ChildAt(-5), child[0]);
    EXPECT_EQ(root->ChildAt(4), nullptr);
    EXPECT_EQ(root->NextChild(), nullptr);

    // Each examined child of the right name that lacks the key gains it.
    EXPECT_EQ(root->GetChildWithProperty("item", "id", "3"), child[3]);
    EXPECT_EQ(child[1]->GetProperties().count("id"), 1u);
    EXPECT_FALSE(child[2]->HasProperty("id"));
    EXPECT_EQ(root->GetChildWithProperty("item", "id", "1"), child[0]);
    EXPECT_EQ(root->NextChildWithProperty("item", "id", "3"), child[3]);
    EXPECT_EQ(root->NextChildWithProperty("item", "id", "3"), nullptr);
    EXPECT_EQ(root->NextChildWithProperty("item", "id", "3"), nullptr) << "null cursor";
    EXPECT_NE(written(root.get()).find("<item id=\"\"/>"), std::string::npos);

    // Lookups use the name a child had when it was added.
    child[2]->SetName("renamed");
    EXPECT_EQ(root->GetChild("renamed"), nullptr);
    EXPECT_EQ(root->GetChild("other"), child[2]);
    EXPECT_TRUE(child[2]->HasName("RENAMED"));
}

TEST_F(XMLDataTest, ReplaceAndRemove) {
    auto root = parse("<r><a>1</a><b/><c/></r>");
    XMLData *replaced = root->ReplaceChild("a");
    EXPECT_EQ(root->GetChildCount(), 3);
    EXPECT_EQ(root->ChildAt(2), replaced);
    EXPECT_EQ(replaced->GetValue(), "");
    XMLData *added = root->ReplaceChild("new");
    EXPECT_EQ(root->ChildAt(3), added);

    root->GetChild("b");
    root->RemoveCurrentChild();
    XMLData *c = root->GetChild("c");
    EXPECT_EQ(root->ChildAt(0), c);
    root->GetChild("b");
    EXPECT_EQ(root->CurrentChild(), nullptr);
    EXPECT_EQ(root->GetChildCount(), 3);
    root->ChildAt(2);
    root->RemoveCurrentChild();
    EXPECT_EQ(root->CurrentChild(), nullptr) << "the removed child was the last";
    root->AddChild("tail");
    EXPECT_EQ(written(root.get()), "<r>\n   <c/>\n   <a/>\n   <tail/>\n</r>\n");
    root->ChildAt(99);
    root->RemoveCurrentChild();
    EXPECT_EQ(root->GetChildCount(), 3);
    root->ChildAt(1);
    root->RemoveCurrentChild();
    EXPECT_EQ(root->CurrentChild()->GetName(), "tail") << "the cursor moves to the following child";
}

TEST_F(XMLDataTest, Copies) {
    auto source = parse("<s k=\"v\"><a x=\"1\">t</a><b><c/></b></s>");
    std::string sourceText = written(source.get());

    XMLData target;
    target.SetName("t");
    target.AddCopyOf(source.get());
    target.AppendCopy(source.get());
    EXPECT_EQ(source->CurrentChild(), nullptr) << "AppendCopy walks the source's own cursor";
    EXPECT_EQ(target.ChildAt(0)->Write(0), sourceText);
    EXPECT_EQ(target.ChildAt(1)->Write(0), sourceText);

    XMLData::CopyFrom(source->GetChild("a"), target.AddChild("d"));
    EXPECT_EQ(target.GetChild("d")->Write(0), "<d x=\"1\">t</d>\n");

    target.ReplaceChildWithCopy(target.GetChild("s"));
    EXPECT_EQ(target.GetChildCount(), 3);
    EXPECT_EQ(target.ChildAt(2)->Write(0), sourceText);
    EXPECT_EQ(target.ChildAt(0)->GetName(), "s");

    // Copying a node into itself copies what it had.
    XMLData *b = source->GetChild("b");
    b->AddCopyOf(b);
    EXPECT_EQ(b->Write(0), "<b>\n   <c/>\n   <b>\n      <c/>\n   </b>\n</b>\n");
    XMLData::CopyFrom(b, b);
    EXPECT_EQ(b->GetChildCount(), 4);

    // Copying a node into its own child ends: the child's copy is taken
    // once, after the child has received the node's value and properties.
    XMLData r;
    r.SetName("r");
    r.SetProperty("k", "v");
    XMLData *child = r.AddChild("c");
    child->AddChild("g");
    XMLData::CopyFrom(&r, child);
    EXPECT_EQ(r.Write(0),
              "<r k=\"v\">\n"
              "   <c k=\"v\">\n      <g/>\n      <c k=\"v\">\n         <g/>\n      </c>\n   </c>\n"
              "</r>\n");

    XMLData::CopyProperties(source.get(), &target);
    EXPECT_EQ(target.GetProperties(), source->GetProperties());
}

// [SECTION] Typed values

enum class Kind : int32_t { None = 0, Three = 3, Big = 450 };

TEST_F(XMLDataTest, TypedProperties) {
    XMLData node;
    node.SetName("n");
    struct BoolCase {
        const char *text;
        bool expected;
    } bools[] = {{"TRUE", true}, {"true", true}, {"True", true},  {"3", true},
                 {"1", true},    {"2", true},    {"tRUE", false}, {"false", false},
                 {"0", false},   {"-1", false},  {"yes", false},  {"", false}};
    for (const auto &c : bools) {
        node.SetProperty("b", c.text);
        bool flag = !c.expected;
        node.GetPropertyBool("b", flag);
        EXPECT_EQ(flag, c.expected) << c.text;
    }

    node.SetProperty("i", "12abc");
    int32_t number = -1;
    node.GetPropertyInt("i", number);
    EXPECT_EQ(number, 12);
    // Past the int range the value is held at its ends, as the table reader
    // holds it, not wrapped.
    node.SetProperty("i", "4294967297");
    node.GetPropertyInt("i", number);
    EXPECT_EQ(number, 2147483647);
    bool positive = false;
    node.SetProperty("i", "4294967296");
    node.GetPropertyBool("i", positive);
    EXPECT_TRUE(positive);
    node.SetProperty("i", "-4294967297");
    node.GetPropertyInt("i", number);
    EXPECT_EQ(number, -2147483647 - 1);
    number = 99;
    node.GetPropertyInt("absent", number);
    EXPECT_EQ(number, 0);
    EXPECT_TRUE(node.HasProperty("absent"));
    float real = 5;
    node.GetPropertyFloat("absentFloat", real);
    EXPECT_EQ(real, 0.0f);

    node.SetPropertyInt("int", -42);
    node.SetPropertyFloat("float", 0.25f);
    node.SetPropertyBool("flag", false);
    EXPECT_EQ(node.GetProperty("int"), "-42");
    EXPECT_EQ(node.GetProperty("float"), "0.250000");
    EXPECT_EQ(node.GetProperty("flag"), "FALSE");
    node.GetPropertyFloat("float", real);
    EXPECT_EQ(real, 0.25f);
    node.SetProperty("huge", "1e300");
    node.GetPropertyFloat("huge", real);
    EXPECT_TRUE(std::isinf(real));

    XMLData::SetTypeProperty(&node, Kind::Big);
    EXPECT_EQ(node.GetProperty("type"), "c2010000");
    XMLData::SetTypeProperty(&node, int32_t{450});
    EXPECT_EQ(node.GetProperty("type"), "c2010000") << "always the hexadecimal form";
    node.SetPropertyValue("result", Kind::Three);
    EXPECT_EQ(node.GetProperty("result"), "03000000");
    Kind kind = Kind::None;
    node.GetPropertyValue("type", kind);
    EXPECT_EQ(kind, Kind::Big);
    kind = Kind::Three;
    node.GetPropertyValue("noType", kind);
    EXPECT_EQ(kind, Kind::Three) << "an absent enumeration keeps the default";

    EXPECT_EQ(node.GetPropertyCount(), 11);
    EXPECT_NE(written(&node).find(" absent=\"\" absentFloat=\"\""), std::string::npos);
    EXPECT_TRUE(node.PropertyEquals("flag", "false"));
    EXPECT_FALSE(node.PropertyEquals("nothing", ""));
    EXPECT_FALSE(node.HasProperty("nothing"));
    node.RemoveProperty("flag");
    EXPECT_FALSE(node.HasProperty("flag"));
}

TEST_F(XMLDataTest, ParseValuesSizes) {
    EXPECT_EQ(XMLData::ParseValues("", XMLData::kTypeInt, 4, false).size(), 4u);
    EXPECT_EQ(XMLData::ParseValues("", XMLData::kTypeDouble, 8, false).size(), 8u);
    EXPECT_EQ(XMLData::ParseValues("", XMLData::kTypeOther, 4, false).size(), 0u);
    EXPECT_EQ(XMLData::ParseValues("abc", XMLData::kTypeText, 0, false),
              (std::vector<unsigned char>{'a', 'b', 'c'}));
    EXPECT_EQ(XMLData::ParseValues("0aff", XMLData::kTypeInt, 4, true),
              (std::vector<unsigned char>{0x0a, 0xff}));
    EXPECT_EQ(XMLData::ToString(2.5), "2.500000");
    EXPECT_EQ(XMLData::ToString(std::string("x")), "x");
    EXPECT_EQ(XMLData::ToString("lit"), "lit");
}

TEST_F(XMLDataTest, ListsAndMaps) {
    XMLData root;
    root.SetName("r");
    XMLData *list = root.AddChild("list");
    list->SetValueString("dropped");
    XMLData::AddIntVector(list, {1, 2, 3});
    XMLData::AddBoolMap(root.AddChild("map"), {{"a", true}});
    EXPECT_EQ(written(&root), "<r>\n"
                              "   <list>\n"
                              "      <VECTOR>1</VECTOR>\n"
                              "      <VECTOR>2</VECTOR>\n"
                              "      <VECTOR>3</VECTOR>\n"
                              "   </list>\n"
                              "   <map>\n"
                              "      <MAP KEY=\"a\">TRUE</MAP>\n"
                              "   </map>\n"
                              "</r>\n");
    EXPECT_EQ(list->GetValue(), "");

    list->ChildAt(1);
    EXPECT_EQ(XMLData::GetIntVector(list), (std::vector<int32_t>{1, 2, 3}));
    EXPECT_EQ(list->CurrentChild(), list->ChildAt(1)) << "readers put the cursor back";
    EXPECT_TRUE(XMLData::GetIntVector(nullptr).empty());
    EXPECT_TRUE(XMLData::GetStringMap(nullptr).empty());

    // Any child counts; a child without a key gains an empty one; the last
    // entry of a key wins.
    auto odd = parse("<m><MAP KEY=\"a\">1</MAP><other>yes</other><MAP KEY=\"a\">0</MAP></m>");
    EXPECT_EQ(XMLData::GetBoolMap(odd.get()), (std::map<std::string, bool>{{"", false}, {"a", false}}));
    EXPECT_TRUE(odd->GetChild("other")->HasProperty("KEY"));
    EXPECT_EQ(XMLData::GetStringVector(odd.get()), (std::vector<std::string>{"1", "yes", "0"}));
}

} // namespace
