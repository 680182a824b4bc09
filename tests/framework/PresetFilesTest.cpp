/*
 * Exercises the finding, reading and writing of preset files and the unpacking of setup archives,
 * with real files in a scratch folder. Good data is built in memory first. It is then cut short at
 * each length or patched at chosen places, and the tests check both the result and that refused
 * data left the old values or files as they were. Preset blocks go through a loader into a toy
 * plug-in, archives from a writer through a stream into the reader.
 */
#include "core/platform/Files.h"
#include "framework/presets/CustomPresetLoader.h"
#include "framework/presets/PresetManager.h"
#include "framework/presets/PresetPreloader.h"
#include "framework/presets/SetupArchiveReader.h"
#include "tests/framework/ToyProduct.h"
#include "tests/support/StandInPlatform.h"
#include "tests/support/TestFiles.h"
#include "tools/presets/ArchiveWriter.h"

#include <gtest/gtest.h>

namespace {

using Values = std::vector<float>;
using Names = std::vector<std::string>;

// Joins without adding a separator, so a caller that goes on appending has to pass one, as in
// "Root\\".
std::string scratch(const std::string& path) {
    return standIn::scratchFolder() + path;
}

// Uses the same binary writer as the product code, so the tests need not fix a byte order
// themselves.
std::string intBytes(std::initializer_list<int> numbers) {
    return bytesOf([&](BinaryDataWriter& writer) {
        for (const int number : numbers)
            writer.writeInt(number);
    });
}

// A label holds bank, program and name, so one comparison covers both the order and the numbering.
Names labelsOf(const PresetManager& manager) {
    Names labels;
    for (const PresetEntry& preset : manager.collectPresets())
        labels.push_back(preset.getLabel());
    return labels;
}

TEST(PresetTree, ListsFoldersByPrefixThenPresetsByName) {
    // The files are empty because listing looks at names alone. "a.OVP" counts in spite of its
    // case, while "c.txt" and "d.ovpx" must be left out.
    for (const char* file : {"B.ovp", "a.OVP", "c.txt", "d.ovpx", R"(_10 Drums\Kick.ovp)", R"(_2 Keys\Organ.ovp)",
                             R"(_2 Keys\_\Deep.ovp)", R"(Bass\Slap.ovp)"})
        writeWholeFile(scratch("Root\\") + file, "");
    writeWholeFile(scratch(R"(Extra\More.ovp)"), "");
    PresetManager manager(".ovp", {scratch("Extra")});
    manager.rescan(scratch("Root"));

    // Prefixes sort as numbers, so 2 comes before 10, and "Bass" follows without one. Subfolders
    // come before the presets of their folder, upper and lower case sort together, and the extra
    // folder comes last.
    EXPECT_EQ(labelsOf(manager),
              (Names{"(0/0) Deep", "(0/1) Organ", "(0/2) Kick", "(0/3) Slap", "(0/4) a", "(0/5) B", "(0/6) More"}));
    const auto tree = manager.getTree();
    // The seventh preset comes from the extra folder and is not counted here.
    EXPECT_EQ(tree->rootCount, 6);
    const PresetFolder& keys = tree->root.getFolders()[0];
    EXPECT_EQ(keys.getName(), "Keys");
    // A folder called just "_" has neither a number nor a name left after its prefix; it must
    // still be listed.
    EXPECT_EQ(keys.getFolders()[0].getName(), "");
    EXPECT_EQ(keys.getFolders()[0].getOrder(), 0);
    EXPECT_TRUE(manager.findPresetByName("Kick"));
    EXPECT_FALSE(manager.findPresetByName("kick"));

    // A root that does not exist empties the tree. The reference to "Keys" stays valid because the
    // old tree is still held above.
    manager.rescan(scratch("Missing"));
    EXPECT_TRUE(manager.getTree()->root.isEmpty());
    EXPECT_EQ(keys.getPresets()[0].getPath(), scratch(R"(Root\_2 Keys\Organ.ovp)")) << "a held tree outlives a rescan";

    // With a time allowance of 0 the folder still knows its name, but its contents are not read.
    const PresetFolder outOfTime(scratch(R"(Root\_10 Drums)"), ".ovp", 0);
    EXPECT_EQ(outOfTime.getName(), "Drums");
    EXPECT_TRUE(outOfTime.isEmpty());
}

TEST(PresetTree, NumbersRunOnIntoTheNextBank) {
    // 129 files from 100 to 228. A bank holds 128 programs, so 100 to 227 fill bank 0 and 228
    // becomes program 0 of bank 1.
    for (int i = 100; i < 229; ++i)
        writeWholeFile(scratch(std::to_string(i) + ".ovp"), "");
    PresetManager manager(".ovp");
    EXPECT_FALSE(manager.findPresetByProgram(0, 0));
    manager.rescan(scratch(""));
    EXPECT_EQ(manager.findPresetByProgram(1, 0).value().getLabel(), "(1/0) 228");
    EXPECT_FALSE(manager.findPresetByProgram(1, 1));
}

class PresetBlock : public testing::Test {
protected:
    PresetBlock() { toy.getParameters().setValues(before, ChangeFlags::none); }

    // Expects the id "OToy" and version 2, which are what presetBytes() writes unless told
    // otherwise.
    bool load(const std::string& bytes) {
        CustomPresetLoader loader(toy, "OToy", 2);
        return readFrom(bytes, [&](auto& reader) { return readPresetData(loader, reader); });
    }

    Values values() const { return toy.getParameters().getValues(); }

    // Six values, none of them 0, so that a parameter wrongly reset by a refused block shows.
    const Values before{0.5f, 7, 1, 1, 3, 4};
    ToyPlugin toy;
};

TEST_F(PresetBlock, MissingValuesGetDefaultsAndSurplusOnesAreDropped) {
    EXPECT_TRUE(load(presetBytes({2, 9})));
    EXPECT_EQ(values(), (Values{2, 9, 0, 0, 0, 0}));
    // Eight values for six parameters: the last two, 4 and 5, are read past without harm to the
    // rest.
    EXPECT_TRUE(load(presetBytes({0, 1, 0, 1, 2, 3, 4, 5})));
    EXPECT_EQ(values(), (Values{0, 1, 0, 1, 2, 3}));
}

TEST_F(PresetBlock, AnythingButAWholeBlockChangesNothing) {
    const std::string good = presetBytes({2, 9, 0, 0, 0, 0, 0});
    // Other versions without a map, a foreign id, and value counts that are negative or far larger
    // than the data.
    Names refused{presetBytes({2}, 1),         presetBytes({2}, 3),           presetBytes({2}, -1),
                  presetBytes({2}, 2, "ODyn"), "OToy" + intBytes({2, -1, 0}), "OToy" + intBytes({2, INT32_MAX, 0})};
    // Each proper prefix of a good block, from the empty one to the one that lacks a single byte.
    for (std::size_t length = 0; length < good.size(); ++length)
        refused.push_back(good.substr(0, length));
    for (const std::string& bytes : refused) {
        EXPECT_FALSE(load(bytes)) << testing::PrintToString(bytes);
        // Stops at the first difference, since a changed value would make the comparisons that
        // follow fail as well.
        ASSERT_EQ(values(), before);
    }
}

TEST_F(PresetBlock, OlderVersionGoesThroughItsMap) {
    const auto loadWithMap = [&](const std::string& map) {
        // The name of the resource carries the preset's id and its old version. It has to exist
        // while load() runs, and is gone again before the next map is tried.
        const ScopedResource resource("PresetMap_OToy_1.ovpresetmap", map);
        return load(presetBytes({20, 99, 2}, 1));
    };
    // For six parameters and three old values, the entries 1, -1, 0 send 20 to parameter 1, drop
    // 99 and send 2 to parameter 0. The list 2, 3, 4, 5 names the parameters without an old value,
    // which get their defaults.
    const std::string good = "PMap" + intBytes({0, 6, 3, 1, -1, 0, 2, 3, 4, 5});
    // Refused are a wrong parameter count, a target of 6 where 5 is the highest, a negative index
    // in the closing list and a count beyond the data.
    Names refused{"PMap" + intBytes({0, 5, 3, 1, -1, 0, 2, 3, 4}), "PMap" + intBytes({0, 6, 3, 6, -1, 0, 2, 3, 4, 5}),
                  "PMap" + intBytes({0, 6, 3, 1, -1, 0, 2, 3, 4, -1}), "PMap" + intBytes({0, 6, INT32_MAX})};
    for (std::size_t length = 0; length < good.size(); ++length)
        refused.push_back(good.substr(0, length));
    for (const std::string& map : refused)
        EXPECT_FALSE(loadWithMap(map)) << testing::PrintToString(map);
    ASSERT_EQ(values(), before);

    EXPECT_TRUE(loadWithMap(good));
    EXPECT_EQ(values(), (Values{2, 20, 0, 0, 0, 0}));
}

TEST_F(PresetBlock, PreloaderKeepsItsValuesUntilAsked) {
    PresetPreloader preloader(toy, "ODyn");
    const auto read = [&](int version) {
        return readFrom(presetBytes({2, 9}, version, "ODyn"),
                        [&](auto& in) { return readPresetData(preloader, in, 18); });
    };
    // Version 18 is asked for and there is no map from 17, so the block is refused and the
    // preloader stays without values.
    EXPECT_FALSE(read(17));
    EXPECT_TRUE(read(18));
    EXPECT_EQ(values(), before);
    // Up to here the toy has kept its own values. Applying also sets the parameters missing from
    // the block to their defaults.
    preloader.applyValues();
    EXPECT_EQ(values(), (Values{2, 9, 0, 0, 0, 0}));
}

TEST_F(PresetBlock, RangeIsRewrittenOnlyInAMatchingFile) {
    const PresetEntry entry(scratch("Range.ovp"));
    // Asks for version 2 and for the parameters at indexes 1 and 2.
    const auto rewrite = [&] { return toy.getParameters().writePresetFile(entry, 2, 1, 2); };
    // There is no file yet, so the whole block is written and not just the range.
    EXPECT_TRUE(rewrite());
    EXPECT_EQ(readWholeFile(entry.getPath()), presetBytes(before));

    writeWholeFile(entry.getPath(), presetBytes({9, 9, 9, 9, 9, 9}) + "rest");
    EXPECT_TRUE(rewrite());
    // Only indexes 1 and 2 take the plug-in's values 7 and 1. The other nines and the bytes after
    // the block stay.
    EXPECT_EQ(readWholeFile(entry.getPath()), presetBytes({9, 7, 1, 9, 9, 9}) + "rest");

    // An older version, a foreign id and a block too short for the range: each must be left byte
    // for byte as it was.
    for (const std::string& other : {presetBytes(before, 1), presetBytes(before, 2, "ODyn"), presetBytes({9})}) {
        writeWholeFile(entry.getPath(), other);
        EXPECT_FALSE(rewrite());
        EXPECT_EQ(readWholeFile(entry.getPath()), other);
    }
}

// Builds one archive with an empty folder, a file at the top level and a folder with a subfolder.
// The tests unpack it whole, cut or patched.
class Archive : public testing::Test {
protected:
    Archive() {
        ArchiveWriter writer;
        writer.addFolder("Empty");
        writer.addFile("Loose", "x");
        writer.addFile("Docs/First", text);
        writer.addFile("Docs/Sub/Nothing", "");
        writer.addFile("Docs/Last", "last");
        bytes = writer.build();
    }

    static bool extract(const std::string& archive, const std::string& folder, bool overwrite = true) {
        // The archive begins after seven other bytes, as when it is appended to something else, so
        // positions inside it must count from where the stream stands.
        std::istringstream stream("lead-in" + archive);
        stream.seekg(7);
        SetupArchiveReader reader(stream);
        reader.overwrite = overwrite;
        return reader.extractSetupArchiveFolder(folder, scratch("Out\\"));
    }

    // 501 bytes that compress well. The last one differs, so a text that ends too early is
    // noticed.
    const std::string text = std::string(500, 'a') + "b";
    std::string bytes;
};

TEST_F(Archive, HasItsDocumentedLayout) {
    ArchiveWriter writer;
    writer.addFolder("A");
    const std::string endRecord(76, '\0');
    // The header takes 8 + 4 + 41 = 53 bytes and each record 76. A record holds a name field of 68
    // bytes that starts with the length, then the size of what follows it and the unpacked size,
    // where -1 marks a folder. Folder "A" contains just its end record, hence 76.
    EXPECT_EQ(writer.build(), "OS/ISB/3" + intBytes({53 + 3 * 76 - 28}) + std::string(41, '\0') + "\1A" +
                                  std::string(66, '\0') + intBytes({76, -1}) + endRecord + endRecord);
    EXPECT_THROW(writer.addFile("A", ""), std::invalid_argument);
    // One byte of the name field is taken by the length, so 67 characters fit and 68 do not.
    EXPECT_THROW(writer.addFile("A/" + std::string(68, 'n'), ""), std::invalid_argument);
}

TEST_F(Archive, UnpacksOneFolderAndOverwritesOnlyWhenAsked) {
    EXPECT_FALSE(extract(bytes, "Missing"));
    // The name exists but belongs to a file, which cannot be unpacked as a folder.
    EXPECT_FALSE(extract(bytes, "Loose"));
    EXPECT_FALSE(extractSetupDocument(scratch("Out"), "Missing", true));
    // None of the refused calls may have created the target folder.
    EXPECT_FALSE(folderExists(scratch("Out")));
    EXPECT_TRUE(extract(bytes, "Empty"));
    EXPECT_TRUE(folderExists(scratch("Out")));

    writeWholeFile(scratch(R"(Out\Last)"), "edited by the user");
    // The folder is found regardless of case. Keeping an existing file counts as success.
    EXPECT_TRUE(extract(bytes, "docs", false));
    EXPECT_EQ(readWholeFile(scratch(R"(Out\First)")), text);
    EXPECT_TRUE(fileExists(scratch(R"(Out\Sub\Nothing)")));
    EXPECT_EQ(readWholeFile(scratch(R"(Out\Last)")), "edited by the user");
    EXPECT_TRUE(extract(bytes, "Docs", true));
    EXPECT_EQ(readWholeFile(scratch(R"(Out\Last)")), "last");
}

TEST_F(Archive, CutOneWritesNothing) {
    // The whole archive is checked for completeness before the first write, so even one missing
    // byte at its end leaves no folder behind.
    for (std::size_t length = 0; length < bytes.size(); ++length)
        EXPECT_FALSE(extract(bytes.substr(0, length), "Docs")) << length;
    EXPECT_FALSE(extract("X" + bytes.substr(1), "Docs"));
    EXPECT_FALSE(folderExists(scratch("Out")));
}

TEST_F(Archive, DamagedEntryLeavesItsTargetAlone) {
    struct Damage {
        // At 0 lies the length byte of the name, at 68 the size that leads to the next entry, at
        // 72 the unpacked size, and from 76 on the packed data.
        std::size_t offset; ///< From the record of "First".
        std::string patch;
        // Whether the reader can still step to the next entry. A negative size or an impossible
        // name length breaks the chain, so "Last" is not reached.
        bool othersSurvive;
    };
    // The names would lead out of the target folder. The sizes 500 and 502 lie on either side of
    // the true 501.
    const Damage damages[] = {
        {0, "\5..\\Up", true},
        {0, "\2..", true},
        {0, "\3C:x", true},
        {72, intBytes({500}), true},
        {72, intBytes({502}), true},
        {72, intBytes({-2}), true},
        {72, intBytes({INT32_MAX}), true},
        {80, "junk", true},
        {68, intBytes({-76}), false},
        {0, "\xFF", false},
    };
    for (const auto& [offset, patch, othersSurvive] : damages) {
        SCOPED_TRACE(testing::PrintToString(patch));
        removePath(scratch("Out"));
        writeWholeFile(scratch(R"(Out\First)"), "mine");
        // The patch replaces as many bytes as it has, so everything behind it keeps its place.
        // Overwriting is allowed here, so "mine" survives only if the entry is refused.
        EXPECT_FALSE(extract(std::string(bytes).replace(bytes.find("\5First") + offset, patch.size(), patch), "Docs"));
        EXPECT_EQ(readWholeFile(scratch(R"(Out\First)")), "mine");
        EXPECT_EQ(fileExists(scratch(R"(Out\Last)")), othersSurvive);
        // This is where "..\\Up" would have ended, seen from "Out".
        EXPECT_FALSE(fileExists(scratch("Up")));
    }
}

} // namespace
