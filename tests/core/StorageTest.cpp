/*
 * Checks that the core library's binary streams, paths, resources and version data produce exact
 * bytes, names and results. The stream tests share one byte sample, written and read whole by one
 * test and cut short by another. Files go to a scratch folder. Version data comes from the shared
 * machine() object, whose state outlives a test, so each version test sets the product version
 * before it builds its first VersionInfo.
 */
#include "core/platform/Files.h"
#include "core/resources/Paths.h"
#include "core/resources/Resources.h"
#include "core/streams/BinaryDataReader.h"
#include "core/streams/BinaryDataWriter.h"
#include "core/version/VersionInfo.h"
#include "tests/support/StandInPlatform.h"
#include "tests/support/TestFiles.h"

#include <gtest/gtest.h>

#include <sstream>

using namespace std::string_literals;

namespace {

// Split by field: tag with chunk length, float, then string with its length in front. The s suffix
// matters, as a plain literal would end at its first zero byte when turned into a string.
const std::string sampleBytes = "OVCM\x01\0\0\0"s + "\0\0\x80\x3f"s + "\x02\0\0\0hi"s;

TEST(BinaryStreams, UseLittleEndianWithoutGaps) {
    std::stringstream stream;
    BinaryDataWriter writer(stream);
    writer.writeTag("OVCM", 1);
    writer.writeFloat(1.0f);
    writer.writeString("hi");
    EXPECT_TRUE(writer.flush());
    EXPECT_EQ(stream.str(), sampleBytes);

    BinaryDataReader reader(stream);
    EXPECT_EQ(reader.readTag(), "OVCM");
    EXPECT_EQ(reader.chunkLength(), 1u);
    EXPECT_EQ(reader.readFloat(), 1.0f);
    EXPECT_EQ(reader.readString(), "hi");
    EXPECT_TRUE(reader.good());
    EXPECT_EQ(reader.readTag(), "");
}

// A cut at 12 leaves tag and float whole and fails only in the string; a cut at 17 leaves one of
// its two characters, which must not come back as a partial text.
TEST(BinaryStreams, EveryTruncationFailsTheReader) {
    for (std::size_t length = 0; length < sampleBytes.size(); ++length) {
        std::istringstream stream(sampleBytes.substr(0, length));
        BinaryDataReader reader(stream);
        reader.readTag();
        reader.readFloat();
        EXPECT_EQ(reader.readString(), "");
        EXPECT_FALSE(reader.good()) << length;
    }
}

// The first length has all bits set, so only its own four bytes are consumed and seven of eleven
// are left. The second is 2147483647 with three bytes behind it. "abc" is a literal of its own
// because its letters would otherwise extend the hex escape.
TEST(BinaryStreams, StringLengthsAreNotTrusted) {
    std::istringstream stream("\xff\xff\xff\xff\xff\xff\xff\x7f"s + "abc");
    BinaryDataReader reader(stream);
    EXPECT_EQ(reader.readString(), "");
    EXPECT_EQ(reader.bytesLeft(), 7u);
    EXPECT_EQ(reader.readString(), "");
    EXPECT_FALSE(reader.good());
}

TEST(BinaryFileWriter, OverwritesInPlaceAndReportsFailure) {
    const std::string path = standIn::scratchFolder() + "file";
    writeWholeFile(path, "0123456789");
    BinaryFileWriter writer(path);
    // The number is stored low byte first, 65 66 67 68, which reads "efgh". Eight bytes replace
    // eight and "89" stays, since opening does not truncate.
    writer.writeTag("abcd", 0x68676665);
    EXPECT_TRUE(writer.close());
    EXPECT_EQ(readWholeFile(path), "abcdefgh89");

    EXPECT_FALSE(BinaryFileWriter(path + "\\inside a file").close());
    EXPECT_FALSE(BinaryFileReader(path + " missing").good());
}

TEST(Paths, SplitAndJoin) {
    EXPECT_EQ(stripExtension("a.b.png"), "a.b");
    EXPECT_EQ(fileTitleFromPath(R"(D:\x.y\z.ovp)"), "z");
    EXPECT_EQ(joinPath(R"(D:\x)", "y") + joinPath(R"(D:\x\)", "y") + joinPath("", "y"), R"(D:\x\yD:\x\yy)");
    EXPECT_EQ(highResolutionName("Knob.png") + highResolutionName("Knob"), "Knob_2x.pngKnob_2x");

    const std::string deep = standIn::scratchFolder() + R"(a\b\c\)";
    EXPECT_TRUE(createFolders(deep));
    EXPECT_TRUE(folderExists(deep));
    EXPECT_FALSE(createFolders("nowhere"));
}

// Names match without regard to case or extension, and the inner entry hides the outer one only
// while it is in scope.
TEST(Resources, TheNewestTableEntryWins) {
    const ScopedResource older("Tune.bin", "\x01");
    {
        const ScopedResource newer("TUNE", "\x02");
        EXPECT_EQ(BinaryResourceReader("tune.dat").readByte(), 2);
    }
    EXPECT_EQ(BinaryResourceReader("tune.dat").readByte(), 1);
    EXPECT_THROW(loadResource("missing.png"), EResource);
}

TEST(VersionInfo, KeepsMajorVersionsApart) {
    standIn::machine().versionBlock[VersionField::productVersion] = "2.00";
    const VersionInfo second("Nocta");
    EXPECT_EQ(second.getFullNameWithVersion(), "Orvendale Nocta 2");
    EXPECT_TRUE(second.getDocumentsFolder().ends_with(R"(\Orvendale\Nocta 2\)"));
    EXPECT_EQ(second.getRegistryKeyPath(), R"(Software\Orvendale\Nocta\2.0)");

    standIn::machine().versionBlock.clear();
    EXPECT_TRUE(VersionInfo("Nocta").getAppDataFolder().ends_with(R"(\Orvendale\Nocta\)"));
}

// The rows build on each other: the second finds the 1.00 that the first recorded, and 1.01 then
// counts as new with a predecessor.
TEST(VersionInfo, KnowsAFirstRunFromAnUpgrade) {
    struct Case {
        const char* version;
        bool firstRun;
        bool earlierVersion;
    };
    for (const auto [version, firstRun, earlierVersion] :
         {Case{"1.00", true, false}, {"1.00", false, false}, {"1.01", true, true}}) {
        standIn::machine().versionBlock[VersionField::productVersion] = version;
        const VersionInfo info("Nocta");
        info.recordRun();
        EXPECT_EQ(info.isFirstRunOfVersion(), firstRun);
        EXPECT_EQ(info.hasEarlierVersionRun(), earlierVersion);
    }
}

} // namespace
