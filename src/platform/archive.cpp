/*
 * Moves bytes between callers and a CFile through one buffer, in a single direction fixed at
 * construction. While storing, m_nCur counts the bytes waiting to be written; while loading,
 * m_nCur to m_nEnd is the part not yet handed out. The stream operators rest on Write and
 * ReadExact, and a string follows a count that ReadCount decodes. Close lets a failed last write
 * reach the caller, whereas the destructor swallows a CException.
 */
#include <ymbase/platform/archive.h>

#include <algorithm>

#include <sys/stat.h>
#include <unistd.h>

namespace YM {

CArchive::CArchive(CFile* pFile, UINT nMode, std::size_t nBufSize) : m_nMode(nMode), m_pFile(pFile)
{
    if (!pFile)
        ThrowInvalidArg("archive without a file");
    if (nMode != store && nMode != load)
        ThrowInvalidArg("archive mode");
    m_buf.resize(std::max<std::size_t>(nBufSize, 64));
}

CArchive::~CArchive()
{
    if (m_pFile && IsStoring()) {
        try {
            Flush();
        } catch (CException* e) {
            e->Delete();
        }
    }
}

void CArchive::CheckStoring()
{
    if (!m_pFile)
        ThrowArchive(CArchiveException::genericException);
    if (!IsStoring())
        ThrowArchive(CArchiveException::readOnly, m_pFile->GetFilePath());
}

void CArchive::CheckLoading()
{
    if (!m_pFile)
        ThrowArchive(CArchiveException::genericException);
    if (!IsLoading())
        ThrowArchive(CArchiveException::writeOnly, m_pFile->GetFilePath());
}

void CArchive::Flush()
{
    if (m_pFile && IsStoring() && m_nCur > 0) {
        const std::size_t n = m_nCur;
        m_nCur = 0; // a failed write is not retried by the destructor
        m_pFile->Write(m_buf.data(), n);
    }
}

void CArchive::Close()
{
    Flush();
    m_pFile = nullptr;
}

// Unlike Close, this drops buffered bytes unwritten, and the null m_pFile leaves the destructor
// nothing to flush.
void CArchive::Abort() noexcept
{
    m_pFile = nullptr;
    m_nCur = m_nEnd = 0;
}

std::size_t CArchive::Fill()
{
    m_nCur = 0;
    m_nEnd = m_pFile->Read(m_buf.data(), m_buf.size());
    return m_nEnd;
}

std::size_t CArchive::Read(void* lpBuf, std::size_t nMax)
{
    CheckLoading();
    if (nMax && !lpBuf)
        ThrowInvalidArg("null archive buffer");
    auto* p = static_cast<unsigned char*>(lpBuf);
    std::size_t done = 0;
    while (done < nMax) {
        if (m_nCur == m_nEnd) {
            const std::size_t want = nMax - done;
            // The buffer is empty here, so a large remainder can bypass it without disturbing the
            // order. With a 64-byte buffer holding 10 bytes, a request for 200 copies 10 and reads
            // 190 directly.
            if (want >= m_buf.size()) {
                const std::size_t r = m_pFile->Read(p + done, want);
                done += r;
                break;
            }
            if (Fill() == 0)
                break;
        }
        const std::size_t k = std::min(nMax - done, m_nEnd - m_nCur);
        std::memcpy(p + done, m_buf.data() + m_nCur, k);
        m_nCur += k;
        done += k;
    }
    return done;
}

void CArchive::ReadExact(void* lpBuf, std::size_t n)
{
    // While storing, m_nCur can pass m_nEnd and the unsigned difference wraps, so the IsLoading
    // test is what keeps this shortcut from copying pending output.
    if (n <= m_nEnd - m_nCur && IsLoading() && m_pFile) {
        std::memcpy(lpBuf, m_buf.data() + m_nCur, n);
        m_nCur += n;
        return;
    }
    if (Read(lpBuf, n) != n)
        ThrowArchive(CArchiveException::endOfFile, m_pFile->GetFilePath());
}

void CArchive::Write(const void* lpBuf, std::size_t n)
{
    CheckStoring();
    if (n && !lpBuf)
        ThrowInvalidArg("null archive buffer");
    const auto* p = static_cast<const unsigned char*>(lpBuf);
    if (m_nCur + n <= m_buf.size()) {
        std::memcpy(m_buf.data() + m_nCur, p, n);
        m_nCur += n;
        return;
    }
    // Older bytes must reach the file before this block, whether it is then written directly or
    // starts the buffer afresh.
    Flush();
    if (n >= m_buf.size()) {
        m_pFile->Write(p, n);
        return;
    }
    std::memcpy(m_buf.data(), p, n);
    m_nCur = n;
}

std::uint64_t CArchive::GetBytesLeft() const
{
    if (!m_pFile || !IsLoading())
        return 0;
    struct stat st;
    if (!m_pFile->IsOpen() || ::fstat(m_pFile->m_hFile, &st) != 0 || !S_ISREG(st.st_mode))
        return UINT64_MAX;
    const off_t pos = ::lseek(m_pFile->m_hFile, 0, SEEK_CUR);
    if (pos < 0)
        return UINT64_MAX;
    const std::uint64_t inFile = st.st_size > pos ? std::uint64_t(st.st_size - pos) : 0;
    // The file position is already past the buffered bytes, so the unread ones are added back:
    // 1000 bytes, 400 fetched and 150 consumed give 600 + 250 = 850.
    return inFile + (m_nEnd - m_nCur);
}

// The all-ones value of each width announces the next wider field, so 65535 itself needs the
// longer form: 65534 takes 2 bytes, 65535 and 70000 take 2 + 4.
void CArchive::WriteCount(std::uint64_t n)
{
    if (n < 0xFFFF) {
        *this << std::uint16_t(n);
    } else if (n < 0xFFFFFFFFull) {
        *this << std::uint16_t(0xFFFF) << std::uint32_t(n);
    } else {
        *this << std::uint16_t(0xFFFF) << std::uint32_t(0xFFFFFFFFu) << std::uint64_t(n);
    }
}

std::uint64_t CArchive::ReadCount()
{
    std::uint16_t w;
    *this >> w;
    if (w != 0xFFFF)
        return w;
    std::uint32_t d;
    *this >> d;
    if (d != 0xFFFFFFFFu)
        return d;
    std::uint64_t q;
    *this >> q;
    return q;
}

CArchive& CArchive::operator<<(bool v)
{
    const unsigned char b = v ? 1 : 0;
    Write(&b, 1);
    return *this;
}

CArchive& CArchive::operator>>(bool& v)
{
    unsigned char b;
    ReadExact(&b, 1);
    v = b != 0;
    return *this;
}

CArchive& CArchive::operator<<(const std::string& s)
{
    WriteCount(s.size());
    Write(s.data(), s.size());
    return *this;
}

CArchive& CArchive::operator>>(std::string& s)
{
    const std::uint64_t n = ReadCount();
    std::string r;
    // Growing in steps makes a damaged, huge count fail at end of file before the whole size is
    // allocated. A count of 70000 reads 65536, then 4464; s changes only after every step
    // succeeds.
    constexpr std::uint64_t kChunk = 1u << 16;
    for (std::uint64_t done = 0; done < n;) {
        const std::size_t k = std::size_t(std::min(kChunk, n - done));
        const std::size_t old = r.size();
        r.resize(old + k);
        ReadExact(r.data() + old, k);
        done += k;
    }
    s = std::move(r);
    return *this;
}

} // namespace YM
