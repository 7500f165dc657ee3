#pragma once
// A temporary directory tree for scan tests, removed with everything in it when
// the object goes; links inside it are removed, never followed.
#include <gtest/gtest.h>

#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <climits>
#include <cstdlib>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

class TempTree {
public:
    TempTree() {
        char pattern[] = "/tmp/qw-scan-XXXXXX";
        const char* made = mkdtemp(pattern);
        EXPECT_NE(made, nullptr);
        root = made != nullptr ? made : "";
    }
    ~TempTree() {
        std::error_code ignored;
        std::filesystem::remove_all(root, ignored);
    }
    TempTree(const TempTree&) = delete;
    TempTree& operator=(const TempTree&) = delete;

    // Paths are relative to the root; folders on the way are made as needed.
    void File(const std::string& path) {
        MakeParents(path);
        std::ofstream(root + "/" + path) << "x";
    }
    void File(const std::string& path, const std::vector<uint8_t>& bytes) {
        MakeParents(path);
        std::ofstream(root + "/" + path, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    }
    void Dir(const std::string& path) {
        std::filesystem::create_directories(root + "/" + path);
    }
    void Link(const std::string& path, const std::string& target) {
        MakeParents(path);
        EXPECT_EQ(symlink(target.c_str(), (root + "/" + path).c_str()), 0) << path;
    }
    void Fifo(const std::string& path) {
        MakeParents(path);
        EXPECT_EQ(mkfifo((root + "/" + path).c_str(), 0600), 0) << path;
    }

    // The bytes of the file at `path`, which may be anywhere, not only in a tree;
    // "" when it cannot be read.
    static std::string Read(const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }

    std::string root;  // absolute path of the tree

private:
    void MakeParents(const std::string& path) {
        const size_t slash = path.rfind('/');
        if (slash != std::string::npos) {
            Dir(path.substr(0, slash));
        }
    }
};

// Makes a directory the working directory for as long as it exists.
class WorkingDirectory {
public:
    explicit WorkingDirectory(const std::string& dir) {
        char here[PATH_MAX];
        previous = getcwd(here, sizeof here) != nullptr ? here : "/";
        EXPECT_EQ(chdir(dir.c_str()), 0) << dir;
    }
    ~WorkingDirectory() {
        if (chdir(previous.c_str()) != 0) {
            ADD_FAILURE() << "cannot return to " << previous;
        }
    }
    WorkingDirectory(const WorkingDirectory&) = delete;
    WorkingDirectory& operator=(const WorkingDirectory&) = delete;

private:
    std::string previous;  // working directory to return to
};

// The entries of `dir` other than "." and "..", in the order readdir gives them.
inline std::vector<std::string> ReaddirOrder(const std::string& dir) {
    std::vector<std::string> names;
    if (DIR* handle = opendir(dir.c_str())) {
        while (const dirent* entry = readdir(handle)) {
            if (std::strcmp(entry->d_name, ".") != 0 && std::strcmp(entry->d_name, "..") != 0) {
                names.push_back(entry->d_name);
            }
        }
        closedir(handle);
    }
    return names;
}
