// Outputs the usual rename cannot replace, though the file may be written: one in a folder the user
// may not write, one mounted on its own (rename gives EBUSY), and one whose temporary's path would
// pass PATH_MAX. The first two are written over in place once the fixed image is complete; the
// third is worked on relative to its folder. POSIX: users, mounts, folders opened by descriptor.
#include <dirent.h>
#include <fcntl.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

#include <climits>
#include <cstring>

#include "ZorvBuildFixture.h"

namespace zorv::cli {
namespace {

constexpr int CANNOT_MOUNT = 124;

class OutputInPlace : public ZorvBuild {
protected:
    void SetUp() override {
        ZorvBuild::SetUp();
        writeFile(dir.file("a.bf"), "+[-]>++.");
        // The real fixer, where user nobody can run it too.
        fs::create_directory(dir.path / "realbin");
        fs::copy_file(test::binPath("RGBFIX.EXE"), dir.path / "realbin" / "RGBFIX.EXE");
    }

    Transcript run(const std::vector<std::string>& arguments, const std::function<void()>& inChild) {
        return runWithTmpdir(arguments, dir.file("realbin"), inChild);
    }

    // A whole image the real fixer made: its header checksum holds.
    static void expectFixedImage(const Bytes& rom) {
        ASSERT_EQ(rom.size(), 32768u);
        EXPECT_EQ(rom[fixer::HEADER_CHECKSUM_ADDRESS], fixer::headerChecksum(rom));
        EXPECT_EQ(readBack(rom).names, std::vector<std::string>{"a.bf"});
    }
};

const std::string FIXED = BANNER + PARSING + FIXING + COMPLETED;

// The folder is root's, the file nobody's: nobody may write the file but make nothing beside it.
// The file is written over and stays the same file.
TEST_F(OutputInPlace, AFileInAFolderTheUserMayNotWriteIsWrittenOver) {
    if (geteuid() != 0) GTEST_SKIP() << "a file of another user's in root's folder needs root";
    fs::create_directory(dir.path / "roms");
    writeFile(dir.file("roms/out.gb"), oldRom() + oldRom());
    ASSERT_EQ(chown(dir.file("roms/out.gb").c_str(), NOBODY, NOBODY), 0);
    struct stat before {};
    ASSERT_EQ(stat(dir.file("roms/out.gb").c_str(), &before), 0);
    Transcript t = run({"roms/out.gb", "a.bf"}, becomeNobody);
    if (t.status == CANNOT_BE_NOBODY) GTEST_SKIP() << "cannot switch to user and group nobody (65534) here";
    EXPECT_EQ(t.out, FIXED);
    EXPECT_EQ(t.status, 0);
    struct stat after {};
    ASSERT_EQ(stat(dir.file("roms/out.gb").c_str(), &after), 0);
    EXPECT_EQ(after.st_ino, before.st_ino);
    expectFixedImage(readFile(dir.file("roms/out.gb")));
    EXPECT_EQ(temporaries(), std::vector<std::string>{});
}

// Another file mounted over out.gb, as a container is given one: the rename fails with EBUSY
// after the whole build, and the mounted file is written over.
TEST_F(OutputInPlace, AFileMountedOnItsOwnIsWrittenOver) {
    writeFile(dir.file("out.gb"), oldRom());
    writeFile(dir.file("mounted.gb"), oldRom());
    const std::string mounted = dir.file("mounted.gb"), target = dir.file("out.gb");
    Transcript t = run({"out.gb", "a.bf"}, [&] {
        if (unshare(CLONE_NEWNS) != 0 || mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0 ||
            mount(mounted.c_str(), target.c_str(), nullptr, MS_BIND, nullptr) != 0) {
            _exit(CANNOT_MOUNT);
        }
    });
    if (t.status == CANNOT_MOUNT) GTEST_SKIP() << "cannot mount a file here (needs root)";
    EXPECT_EQ(t.out, FIXED);
    EXPECT_EQ(t.status, 0);
    expectFixedImage(readFile(dir.file("mounted.gb")));
    EXPECT_EQ(test::readText(dir.file("out.gb")), oldRom()) << "the file under the mount is another";
    EXPECT_EQ(temporaries(), std::vector<std::string>{});
}

// A folder path opened a step at a time, for paths longer than the system opens at once.
struct DeepFolder {
    std::vector<int> folders;  // each folder's descriptor, the scratch folder's first
    std::vector<std::string> names;

    explicit DeepFolder(const fs::path& top) {
        folders.push_back(open(top.c_str(), O_RDONLY | O_DIRECTORY));
    }
    ~DeepFolder() {
        for (const char* file : {"out.gb", "fixer-args"}) unlinkat(folders.back(), file, 0);
        for (std::size_t k = names.size(); k > 0; --k) {
            close(folders[k]);
            unlinkat(folders[k - 1], names[k - 1].c_str(), AT_REMOVEDIR);
        }
        close(folders.front());
    }
    void add(const std::string& name) {
        mkdirat(folders.back(), name.c_str(), 0755);
        folders.push_back(openat(folders.back(), name.c_str(), O_RDONLY | O_DIRECTORY));
        names.push_back(name);
    }
    std::string path() const {
        std::string joined;
        for (const std::string& name : names) joined += name + "/";
        return joined;
    }
    std::vector<std::string> files() const {
        std::vector<std::string> found;
        DIR* list = fdopendir(dup(folders.back()));
        for (dirent* entry; list != nullptr && (entry = readdir(list)) != nullptr;) {
            if (entry->d_name[0] != '.' || std::strlen(entry->d_name) > 2) found.push_back(entry->d_name);
        }
        if (list != nullptr) closedir(list);
        std::sort(found.begin(), found.end());
        return found;
    }
    Bytes read(const std::string& file) const {
        Bytes bytes;
        int fd = openat(folders.back(), file.c_str(), O_RDONLY);
        std::uint8_t chunk[4096];
        for (ssize_t n; fd >= 0 && (n = ::read(fd, chunk, sizeof chunk)) > 0;)
            bytes.insert(bytes.end(), chunk, chunk + n);
        if (fd >= 0) close(fd);
        return bytes;
    }
};

// The output's path is one the system opens (4,094 bytes), but its temporary's would not be: the
// temporary is made, fixed and renamed relative to the folder, and the fixer works from there.
TEST_F(OutputInPlace, AnOutputWhoseTemporarysPathWouldBeTooLongIsReplaced) {
    DeepFolder deep(dir.path);
    while (deep.path().size() + 201 < PATH_MAX - 40) deep.add(std::string(200, 'd'));
    deep.add(std::string(PATH_MAX - 2 - deep.path().size() - std::string("/out.gb").size(), 'e'));
    const std::string output = deep.path() + "out.gb";
    ASSERT_EQ(output.size(), PATH_MAX - 2u);
    ASSERT_GE(deep.path().size() + std::string(".zorvBuild-12345678.tmp").size(), std::size_t{PATH_MAX});

    Transcript t = build({output, "a.bf"});
    EXPECT_EQ(t.out, SUCCESS);
    EXPECT_EQ(deep.read("out.gb").size(), 32768u);
    std::string arguments = test::readText(dir.file("fixer-args"));
    Bytes inFolder = deep.read("fixer-args");
    std::string fixerSaw(inFolder.begin(), inFolder.end());
    EXPECT_TRUE(arguments.empty()) << "the fixer ran from the output's folder";
    EXPECT_TRUE(fixerSaw.starts_with("-q\n-p\n-v\n-b00\n.zorvBuild-")) << fixerSaw;
    EXPECT_EQ(deep.files(), (std::vector<std::string>{"fixer-args", "out.gb"})) << "no temporary left";
}

}  // namespace
}  // namespace zorv::cli
