#pragma once
// A test environment that points TMPDIR at a fresh scratch folder for the
// whole program and, at the end, fails when any "qnB" (cached blob) or "qnx"
// (WriteToTempFile) file is left in it.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace ymtest {

// Names in dir that start with the temporary-file prefixes of the blobs.
inline std::vector<std::string> BlobTempFiles(const std::filesystem::path& dir)
{
    std::vector<std::string> found;
    for (const auto& e : std::filesystem::directory_iterator(dir)) {
        const std::string name = e.path().filename().string();
        if (name.rfind("qnB", 0) == 0 || name.rfind("qnx", 0) == 0)
            found.push_back(name);
    }
    return found;
}

class ScratchTmpDir : public ::testing::Environment {
public:
    void SetUp() override
    {
        std::string templ = (std::filesystem::temp_directory_path() / "ymdata-XXXXXX").string();
        ASSERT_NE(::mkdtemp(templ.data()), nullptr);
        dir_ = templ;
        ::setenv("TMPDIR", dir_.c_str(), 1);
    }
    void TearDown() override
    {
        EXPECT_TRUE(BlobTempFiles(dir_).empty()) << "temporary files left in " << dir_;
        std::error_code ec;
        std::filesystem::remove_all(dir_, ec);
    }
    static const std::filesystem::path& Dir() { return dir_; }

private:
    static inline std::filesystem::path dir_;
};

inline ::testing::Environment* const kScratchTmpDir = ::testing::AddGlobalTestEnvironment(new ScratchTmpDir);

} // namespace ymtest
