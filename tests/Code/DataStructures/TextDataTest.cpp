/*
 * Writes small text files into a temporary folder, reads them with TextData::Read and compares the
 * resulting records, the reported messages and the crash flag. The records land in the registry's
 * static map, and stored texts take their space from one static buffer of fixed size. Both outlive
 * a single test, as do the folder setting and the flag, so the fixture sets them up and puts them
 * back around each test. The last test works on the buffer directly, without files.
 */
#include "Code/DataStructures/TextData.h"

#include "Code/DataStructures/GameDataManager.h"
#include "Code/Platform/PlatformFile.h"
#include "Code/Platform/ResourceDirectories.h"
#include "Code/Script/ScriptManager.h"
#include "Platform/Os/FileSystem.h"
#include "Platform/Os/Memory.h"
#include "Support/AssertRecorder.h"
#include "Support/TempDir.h"

#include <cstring>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace vel
{
namespace
{
// Text files in a temporary text folder, read into the registry's text map.
class TextDataTest : public testing::Test
{
protected:
    // The text folder is a process-wide setting, so the old one is saved before the temporary one
    // takes its place. The empty hook replaces the sleep between retries, so that tests with
    // missing files don't wait. The buffer is reset because the counts of used bytes start from
    // zero.
    void SetUp() override
    {
        mSavedFolder = FileSystem::GetResourceDirectory(kResourceText);
        FileSystem::SetResourceDirectory(kResourceText, mFolder.Path());
        PlatformFile::SetRetrySleepHook([](uint32_t) {});
        TextData::ResetStringsBuffer();
    }

    // Undoes SetUp. The records are released before the buffer is reset, so that no record in the
    // registry is left pointing at texts that are gone. The crash flag is cleared because some
    // tests here set it on purpose.
    void TearDown() override
    {
        GameDataManager::Release();
        TextData::ResetStringsBuffer();
        PlatformFile::SetRetrySleepHook(nullptr);
        FileSystem::SetResourceDirectory(kResourceText, mSavedFolder);
        ScriptManager::HasCrashed = false;
    }

    bool Read(const std::string& texts, const char* lang = "en", const char* language = "en")
    {
        mFolder.Write("en/Test.en.sjson", std::string("{ lang = \"") + lang + "\" Texts = [\n" + texts + "\n] }\n");
        return TextData::Read(GameDataManager::sTextDataMap, "en\\Test.en.sjson", language);
    }

    static TextData* Text(const char* id)
    {
        // find is used because operator[] would add an empty entry for an id that isn't there, and
        // later checks of the map's size would be wrong.
        auto found = GameDataManager::sTextDataMap.find(id);
        return found != GameDataManager::sTextDataMap.end() ? found->second : nullptr;
    }

    test::TempDir mFolder;
    std::string mSavedFolder;
};

TEST_F(TextDataTest, AFileIsReadForTheLanguagesItsLangServes)
{
    struct Case
    {
        const char* mLang;
        const char* mLanguage;
        bool mRead;
    };
    // The rows fit one rule: lang, ignoring case, has to be a beginning of language. So "e" serves
    // "en", but "en-US" is longer than "en" and doesn't. "*" gets no special meaning: it serves
    // only a request for "*".
    const Case cases[] = {
        {"en", "en", true},     {"EN", "en", true},  {"e", "en", true}, {"en-US", "en", false},
        {"*", "*", true},       {"*", "en", false},  {"de", "en", false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(std::string(c.mLang) + " for " + c.mLanguage);
        // Read returns true for a skipped file too, so only the presence of the record tells
        // whether the language matched.
        EXPECT_TRUE(Read("{ Id = \"Hello\" DisplayName = \"Hi\" }", c.mLang, c.mLanguage));
        EXPECT_EQ(Text("Hello") != nullptr, c.mRead);
        // Without this, the record of one case would still be found in the next.
        GameDataManager::Release();
    }
}

TEST_F(TextDataTest, RecordFieldsAndHowTextsAreStored)
{
    test::AssertRecorder recorder;
    ASSERT_TRUE(Read(R"(
        { Id = "Plain" DisplayName = "Line\nkept
raw" Description = null DisplayNameMaxLength = 12abc DescriptionMaxLength = abc }
        { Id = "Quoted" DisplayName = "null" OverwriteLocalization = true }
        { Id = "Verbatim" DisplayName = """null""" Description = """
  Hello
world
""" }
        { Id = "Empty" Description = """""" OverwriteLocalization = maybe }
        { Id = "Child" InheritFrom = "Plain" Description = "Own" Id = "Again" InheritFrom = "Quoted" }
        { Id = "Bare" }
    )"));
    TextData* plain = Text("Plain");
    ASSERT_NE(plain, nullptr);
    EXPECT_STREQ(plain->DisplayName, "Line\\nkept\nraw") << "a quoted text is copied unchanged";
    EXPECT_EQ(plain->Description, nullptr);
    // Digits count up to the first other character, so 12abc gives 12 and abc, with no digits in
    // front, gives 0.
    EXPECT_EQ(plain->DisplayNameMaxLength, 12);
    EXPECT_EQ(plain->DescriptionMaxLength, 0);
    EXPECT_EQ(plain->mName, HashGuid("Plain"));
    // The organization is the file name without its folder and without both endings:
    // en\Test.en.sjson gives Test.
    EXPECT_EQ(plain->mOrganization, HashGuid("Test"));

    // A quoted "null" means no text and gives a null pointer, while the same word between triple
    // quotes is kept as text.
    EXPECT_EQ(Text("Quoted")->DisplayName, nullptr);
    EXPECT_TRUE(Text("Quoted")->OverwriteLocalization);
    EXPECT_STREQ(Text("Verbatim")->DisplayName, "null");
    // The outer line breaks and the indent are gone, and the inner line break has become a
    // backslash and an n with a space on either side.
    EXPECT_STREQ(Text("Verbatim")->Description, "Hello \\n world");
    EXPECT_STREQ(Text("Empty")->Description, "");
    EXPECT_FALSE(Text("Empty")->OverwriteLocalization);

    // The parent's five fields, its texts shared; later keys override one field each.
    TextData* child = Text("Child");
    // This compares addresses, not characters: the child points at its parent's text and has no
    // copy of its own.
    EXPECT_EQ(child->DisplayName, plain->DisplayName);
    EXPECT_STREQ(child->Description, "Own");
    EXPECT_EQ(child->DisplayNameMaxLength, 12);
    EXPECT_EQ(Text("Bare")->DisplayName, nullptr);

    // Reports come in the order of the records. Child gives two, as its second Id and second
    // InheritFrom are refused and leave the first ones in force. The last entry follows them and
    // so belongs to Bare, whose Id has no key after it; it carries no message, so its expression
    // is compared.
    const std::vector<std::string> reports = {
        "[SyntaxError][TextData]: Illegal value 'maybe' for OverwriteLocalization, must be 'true' or 'false' in "
        "en\\Test.en.sjson at line ",
        "[SyntaxError][TextData]: Id must be the first property specified in en\\Test.en.sjson at ",
        "[SyntaxError][TextData]: InheritFrom must be the first property specified after Id in en\\Test.en.sjson at ",
        "key.Type == SjsonTokenType::String",
    };
    ASSERT_EQ(recorder.Count(), reports.size());
    for (size_t i = 0; i < reports.size(); ++i)
    {
        const test::AssertRecord record = recorder.Records()[i];
        const std::string& text = record.mHadMessage ? record.mMessage : record.mExpression;
        // Searching backwards from position 0 can only match at the start, so this is a prefix
        // test that leaves the line numbers open.
        EXPECT_EQ(text.rfind(reports[i], 0), 0u) << text;
    }
}

TEST_F(TextDataTest, InheritanceFindsParentsInTheFileThenTheRegistry)
{
    test::AssertRecorder recorder;
    ASSERT_TRUE(Read("{ Id = \"Base\" DisplayName = \"Base\" OverwriteLocalization = true DescriptionMaxLength = 4 }"));
    // Base sits in the registry's map and this map starts empty, so Child can get its parent only
    // from the registry.
    TextDataMap other;
    mFolder.Write("Other.sjson", "{ lang = \"*\" Texts = [ { Id = \"Child\" InheritFrom = \"Base\" } "
                                 "{ Id = \"Orphan\" InheritFrom = \"Nobody\" DisplayName = \"Alone\" } ] }");
    ASSERT_TRUE(TextData::Read(other, "Other.sjson", "*"));
    TextData* child = other.at("Child");
    EXPECT_STREQ(child->DisplayName, "Base");
    EXPECT_TRUE(child->OverwriteLocalization);
    EXPECT_EQ(child->DescriptionMaxLength, 4);
    EXPECT_STREQ(other.at("Orphan")->DisplayName, "Alone");
    EXPECT_FALSE(other.at("Orphan")->OverwriteLocalization);
    EXPECT_EQ(recorder.Count(), 1u);
    EXPECT_TRUE(recorder.Saw("Inheriting from missing TextData: Nobody"));
    // The fixture releases only the registry's records, so those in the local map are deleted
    // here.
    for (auto& entry : other)
        TaggedDelete(entry.second, __FILE__, __LINE__, "test");
}

TEST_F(TextDataTest, IdLengthsAndDuplicates)
{
    test::AssertRecorder recorder;
    // 127 characters is the longest Id accepted; the second half of the test goes one over.
    const std::string longest(127, 'x');
    ASSERT_TRUE(Read("{ Id = \"" + longest + "\" DisplayName = \"First\" }\n"
                     "{ Id = \"" + longest + "\" DisplayName = \"Second\" }"));
    ASSERT_EQ(GameDataManager::sTextDataMap.size(), 1u);
    EXPECT_STREQ(Text(longest.c_str())->DisplayName, "Second");
    ASSERT_EQ(recorder.Count(), 1u);
    EXPECT_EQ(recorder.Records()[0].mMessage.rfind("Found Duplicate text Id: " + longest + " in ", 0), 0u);
    EXPECT_EQ(recorder.Records()[0].mOwner, "TextData");
    EXPECT_FALSE(ScriptManager::HasCrashed);

    recorder.Clear();
    GameDataManager::Release();
    EXPECT_FALSE(Read("{ Id = \"Kept\" DisplayName = \"K\" }\n{ Id = \"" + std::string(128, 'y') + "\" }\n{ Id = \"Never\" }"));
    EXPECT_NE(Text("Kept"), nullptr) << "records read before a malformed one stay";
    EXPECT_EQ(Text("Never"), nullptr);
    EXPECT_TRUE(ScriptManager::HasCrashed);
    ASSERT_EQ(recorder.Count(), 2u);
    EXPECT_EQ(recorder.Records()[0].mMessage,
              "[SyntaxError][TextData]: exceeded max String size (128 > 127) in en\\Test.en.sjson at line 3");
    EXPECT_EQ(recorder.Records()[1].mMessage.rfind("[SyntaxError][TextData]  Game is NOT playable, Syntax error in /",
                                                   0),
              0u)
        << "the full path";
}

TEST_F(TextDataTest, BrokenFramesReport)
{
    struct Case
    {
        const char* mText;
        const char* mMessage;
        bool mCrashes;
    };
    // The last column follows the place of the error. Errors in the frame around the records only
    // make Read return false, while errors inside a record set the crash flag as well.
    const Case cases[] = {
        {"lang = \"en\"", "[SyntaxError][TextData]: expected ObjectStart ({) in Frame.sjson at line 1", false},
        {"{ language = \"en\" }", "[SyntaxError][TextData]: expected String with value 'lang', got 'language' in "
                                 "Frame.sjson at line 1",
         false},
        {"{ lang \"en\" }", "[SyntaxError][TextData]: expected Equal (=) in Frame.sjson at line 1", false},
        {"{ lang = en Texts = { } }", "[SyntaxError][TextData]: expected ArrayStart ([) in Frame.sjson at line 1",
         false},
        {"{ lang = en Texts = [ { Id = A DisplayName = B } }", "[SyntaxError][TextData]: expected ArrayEnd (]) in Frame.sjson at line 1",
         false},
        {"{ lang = en Texts = [ ] ]", "[SyntaxError][TextData]: expected ObjectEnd (}) in Frame.sjson at line 1",
         false},
        {"{ lang = en Texts = [ { Id = A DisplayName { } ] }",
         "[SyntaxError][TextData]: expected Equal (=) in Frame.sjson at line 1", true},
        {"{ lang = en Texts = [ { Id = A DisplayName = [ } ] }",
         "[SyntaxError][TextData]: expected String or VerbatimString in Frame.sjson at line 1", true},
        {"{ lang = en Texts = [ { DisplayName = A } ] }",
         "[SyntaxError][TextData]: expected String with value 'Id', got 'DisplayName' in Frame.sjson at line 1", true},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.mText);
        test::AssertRecorder recorder;
        mFolder.Write("Frame.sjson", c.mText);
        EXPECT_FALSE(TextData::Read(GameDataManager::sTextDataMap, "Frame.sjson", "en"));
        // An error inside a record can add a second, general report, so the count is only a lower
        // bound and the first report is the one compared.
        ASSERT_GE(recorder.Count(), 1u);
        EXPECT_EQ(recorder.Records()[0].mMessage, c.mMessage);
        EXPECT_EQ(ScriptManager::HasCrashed, c.mCrashes);
        ScriptManager::HasCrashed = false;
        GameDataManager::Release();
    }

    test::AssertRecorder recorder;
    EXPECT_FALSE(TextData::Read(GameDataManager::sTextDataMap, "Missing.sjson", "en"));
    EXPECT_TRUE(recorder.Saw("TextData Missing.sjson Create Stream Had Errors."));
    EXPECT_TRUE(ScriptManager::HasCrashed);
}

TEST_F(TextDataTest, TheStringsBuffer)
{
    EXPECT_EQ(TextData::GetStringsBufferSize(), 4194304u);
    const char* first = TextData::AddString("abc", 3);
    EXPECT_STREQ(first, "abc");
    EXPECT_EQ(TextData::GetStringsBufferUsed(), 4u) << "n bytes take n + 1";

    struct Case
    {
        const char* mIn;
        const char* mOut;
    };
    // Each line break inside a text becomes a space, a backslash, an n and a space, so two in a
    // row leave two spaces between the pairs. Tabs and carriage returns vanish, runs of spaces
    // shrink to one, and breaks at either end are cut, also those already written as a backslash
    // and an n.
    const Case cases[] = {
        {"\n  Hello\nworld\n", "Hello \\n world"},
        {"", ""},
        {"   ", " "},
        {"\r\n\ta\tb\r\n", "ab"},
        {"\\n\\nx\\n", "x"},
        {"one\n\ntwo", "one \\n  \\n two"},
    };
    for (const Case& c : cases)
        EXPECT_STREQ(TextData::AddVerbatimString(c.mIn, strlen(c.mIn)), c.mOut) << c.mIn;

    // A text that exactly fills the rest is taken; then nothing more fits.
    TextData::ResetStringsBuffer();
    // One byte less than the buffer leaves room for the terminator: 4194303 characters plus 1 make
    // 4194304.
    std::string filler(TextData::kStringsBufferSize - 1, 'f');
    EXPECT_NE(TextData::AddString(filler.data(), filler.size()), nullptr);
    EXPECT_EQ(TextData::GetStringsBufferUsed(), TextData::kStringsBufferSize);
    test::AssertRecorder recorder;
    // Even an empty text needs one byte for its terminator, so a full buffer refuses it with a
    // null pointer and a report.
    EXPECT_EQ(TextData::AddString("", 0), nullptr);
    EXPECT_EQ(TextData::AddVerbatimString("", 0), nullptr);
    EXPECT_EQ(recorder.Count(), 2u);
    EXPECT_TRUE(recorder.Saw("TextData: sStringsBuffer out of space. Increase kStringsBufferSize (4194304)"));
    TextData::ResetStringsBuffer();
    EXPECT_EQ(TextData::GetStringsBufferUsed(), 0u);
}

}  // namespace
}  // namespace vel
