#pragma once
// Fixtures for the persisted-form tests: golden files from the test data
// folder, binary archives over anonymous in-memory files and pipes, and XML stored
// under a root "R" or loaded with the root current.
#include "persist/engine_fixture.h"

#include <ymbase/platform/archive.h>
#include <ymbase/platform/exception.h>
#include <ymbase/platform/file.h>

#include <gtest/gtest.h>

#include <sys/mman.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

namespace ymtest {

using Bytes = std::vector<unsigned char>;

// The bytes of tests/persist/data/golden/<name>.
inline Bytes Golden(const std::string& name)
{
    const char* dir = std::getenv("YM_TEST_DATA");
    EXPECT_NE(dir, nullptr) << "YM_TEST_DATA is not set";
    std::ifstream in(std::string(dir ? dir : ".") + "/golden/" + name, std::ios::binary);
    EXPECT_TRUE(in.good()) << "no golden file " << name;
    return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

inline std::string GoldenText(const std::string& name)
{
    const Bytes b = Golden(name);
    return std::string(b.begin(), b.end());
}

// An anonymous in-memory file holding bytes, positioned at its start.
inline int MemFile(const Bytes& bytes)
{
    const int fd = ::memfd_create("forms", 0);
    EXPECT_GE(fd, 0);
    EXPECT_EQ(::write(fd, bytes.data(), bytes.size()), ssize_t(bytes.size()));
    ::lseek(fd, 0, SEEK_SET);
    return fd;
}

// The bytes that store(ar) writes into a storing archive.
template <class F>
Bytes Stored(F&& store)
{
    YM::CFile f(MemFile({}));
    {
        YM::CArchive ar(&f, YM::CArchive::store);
        store(ar);
        ar.Close();
    }
    Bytes out(std::size_t(f.GetLength()));
    f.SeekToBegin();
    EXPECT_EQ(f.Read(out.data(), out.size()), out.size());
    return out;
}

// Runs load(ar) on a loading archive over bytes.
template <class F>
void Loaded(const Bytes& bytes, F&& load)
{
    YM::CFile f(MemFile(bytes));
    YM::CArchive ar(&f, YM::CArchive::load);
    load(ar);
}

// Runs load(ar) on a loading archive over a pipe holding bytes: an archive
// that cannot tell how many bytes remain.
template <class F>
void LoadedFromPipe(const Bytes& bytes, F&& load)
{
    int fds[2];
    ASSERT_EQ(::pipe(fds), 0);
    std::thread writer([&] {
        std::size_t done = 0;
        while (done < bytes.size()) {
            const ssize_t k = ::write(fds[1], bytes.data() + done, bytes.size() - done);
            if (k <= 0)
                break;
            done += std::size_t(k);
        }
        ::close(fds[1]);
    });
    {
        YM::CFile f(fds[0]);
        YM::CArchive ar(&f, YM::CArchive::load);
        EXPECT_EQ(ar.GetBytesLeft(), UINT64_MAX);
        load(ar);
    }
    writer.join();
}

// The cause of the CArchiveException that f throws; -1 when none is thrown.
template <class F>
int ArchiveFailure(F&& f)
{
    try {
        f();
    } catch (YM::CArchiveException* e) {
        auto owned = YM::AdoptException(e);
        return e->m_cause;
    }
    return -1;
}

// The document that persist(engine) stores under a root "R".
template <class F>
std::string StoredXml(F&& persist)
{
    Storing s;
    persist(s.x);
    return s.Finish();
}

} // namespace ymtest
