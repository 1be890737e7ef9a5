// The persisted forms of the binary data types: the "Bl" element of HVBlob
// and BlobCached, the "BB" element of BufferBase, the size-prefixed binary
// form of HVBlob and the 32-byte records of the growable array of blobs.
//
// Loading never sizes an allocation by a number alone: the bytes of "Bl" and
// "BB" are allocated only once the "Dt" text is known to hold them, and the
// binary forms only once the archive is known to hold them (or while they
// arrive, when the archive cannot tell).
#include "forms_bytes.h"

#include <ymbase/data/blob.h>
#include <ymbase/data/blob_set.h>
#include <ymbase/data/hex.h>
#include <ymbase/data/row_buffer.h>
#include <ymbase/persist/pcex_base.h>
#include <ymbase/platform/archive.h>

#include <algorithm>
#include <charconv>
#include <cstring>
#include <memory>
#include <new>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace YM {

namespace {

// A new[] buffer of n bytes (null for 0); memory exhaustion throws CMemoryException.
std::unique_ptr<unsigned char[]> NewBytes(uint64_t n)
{
    if (n == 0)
        return nullptr;
    if (n > uint64_t(PTRDIFF_MAX))
        ThrowMemory();
    unsigned char* p = new (std::nothrow) unsigned char[std::size_t(n)];
    if (!p)
        ThrowMemory();
    return std::unique_ptr<unsigned char[]>(p);
}

// The text of a value element without copying it when it is one text node.
std::string_view ElementText(const XmlElement& e, std::string& scratch)
{
    if (const char* t = e.GetSingleText())
        return t;
    e.GetText(scratch);
    return scratch;
}

bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v'; }

// Up to max unsigned decimal 32-bit words of text, separated by white space,
// into out as little-endian words; stops at the first item that is no such
// number (a sign, another character, a value above 4294967295).
void ReadDecimalWords(std::string_view text, unsigned char* out, uint64_t max)
{
    const char* p = text.data();
    const char* end = p + text.size();
    for (uint64_t k = 0; k < max; ++k) {
        while (p < end && IsSpace(*p))
            ++p;
        uint32_t v = 0;
        const auto r = std::from_chars(p, end, v, 10);
        if (r.ec != std::errc() || (r.ptr < end && !IsSpace(*r.ptr)))
            return;
        forms::PutU32(out + 4 * k, v);
        p = r.ptr;
    }
}

} // namespace

// ---- HVBlob: "Bl" -----------------------------------------------------------

bool HVBlob::PersistXML(PCExBase& pc)
{
    if (pc.IsStoring()) {
        if (!pc.PushElement("Bl"))
            return true;
        const uint32_t n = data ? size : 0;
        pc.PushInt("Sz", static_cast<int>(n));
        if (n != 0)
            pc.PushString("Dt", hvBinaryToString(data, n));
        pc.PopElement(false);
        return true;
    }
    if (!pc.IsLoading())
        return true;
    Delete();
    const XmlElement cur = pc.GetCurElem();
    if (!cur)
        return false;
    const XmlElement blob = cur.GetNodeName() == "Bl" ? cur : cur.SelectFirstChildElement("Bl");
    if (!blob)
        return false;
    uint32_t n = 0;
    PCExBase::ReadDWORD(blob, "Sz", n);
    const XmlElement dt = blob.SelectFirstChildElement("Dt");
    if (!dt || n == 0)
        return false;
    std::string scratch;
    const std::string_view text = ElementText(dt, scratch);
    // A text too short for the size, or one that is not hexadecimal, gives no
    // bytes: the size is never trusted beyond the text that backs it.
    if (text.size() / 2 < n)
        return false;
    std::unique_ptr<unsigned char[]> bytes = NewBytes(n);
    if (!hvStringToBinary(text.data(), n, bytes.get()))
        return false;
    data = bytes.release();
    size = n;
    return true;
}

// ---- HVBlob: size-prefixed binary form --------------------------------------

void HVBlob::Serialize(CArchive& ar)
{
    if (ar.IsStoring()) {
        const uint32_t n = data ? size : 0;
        ar << n;
        if (n)
            ar.Write(data, n);
        return;
    }
    uint32_t n = 0;
    ar >> n;
    const uint64_t left = ar.GetBytesLeft();
    if (n > left)
        ThrowArchive(CArchiveException::endOfFile, ar.GetFile()->GetFilePath());
    std::unique_ptr<unsigned char[]> bytes;
    if (left != UINT64_MAX) {
        bytes = NewBytes(n);
        if (n)
            ar.ReadExact(bytes.get(), n);
    } else {
        // The archive cannot tell what remains: grow while reading, so that a
        // corrupt size fails at the end of the data.
        std::vector<unsigned char> got;
        constexpr std::size_t kSlice = std::size_t(1) << 20;
        while (got.size() < n) {
            const std::size_t at = got.size();
            got.resize(at + std::min<std::size_t>(kSlice, n - at));
            ar.ReadExact(got.data() + at, got.size() - at);
        }
        bytes = NewBytes(n);
        if (n)
            std::memcpy(bytes.get(), got.data(), n);
    }
    delete[] data;
    data = bytes.release();
    size = n;
}

// ---- growable array of HVBlob -----------------------------------------------

template <>
void SerializeElements<HVBlob>(CArchive& ar, HVBlob* elements, INT_PTR n)
{
    unsigned char rec[32];
    const bool storing = detail::ArchiveIsStoring(ar);
    for (INT_PTR i = 0; i < n; ++i) {
        HVBlob& e = elements[i];
        if (storing) {
            std::memset(rec, 0, sizeof rec);
            forms::PutU32(rec + 8, e.size);
            rec[24] = e.autoDelete ? 1 : 0;
            detail::ArchiveWriteBytes(ar, rec, sizeof rec);
        } else {
            detail::ArchiveReadBytes(ar, rec, sizeof rec);
            // As a new element: the old one goes as its destructor says.
            e.~HVBlob();
            ::new (static_cast<void*>(&e)) HVBlob(rec[24] != 0);
        }
    }
}

// ---- BlobCached -------------------------------------------------------------

bool BlobCached::PersistXML(PCExBase& pc)
{
    if (pc.IsStoring()) {
        LoadCache();
        try {
            HVBlob::PersistXML(pc);
        } catch (...) {
            ReleaseLoaded();
            throw;
        }
        ReleaseLoaded();
    } else if (pc.IsLoading()) {
        ReleaseLoaded();
        HVBlob::PersistXML(pc);
        inMemory = true;
        UpdateCachingFlag();
    }
    Cache();
    return true;
}

// ---- BufferBase: "BB" -------------------------------------------------------

void BufferBase::PersistXML(PCExBase& pc, bool hex)
{
    if (pc.IsStoring()) {
        if (!pc.PushElement("BB"))
            return;
        pc.PushInt("SR", rowSize);
        pc.PushInt("C", static_cast<int>(count));
        pc.PushInt("Bn", hex ? 1 : 0);
        const uint64_t total = uint64_t(rowSize) * count;
        if (total != 0 && data) {
            std::string text;
            if (hex) {
                text.resize(std::size_t(2 * total));
                constexpr uint64_t kPiece = uint64_t(1) << 30;
                for (uint64_t at = 0; at < total; at += kPiece)
                    hvBinaryToString(data + at, uint32_t(std::min(kPiece, total - at)), text.data() + 2 * at);
            } else {
                char buf[16];
                text.reserve(std::size_t(total / 4 * 11));
                for (uint64_t k = 0; k < total / 4; ++k) {
                    const unsigned char* w = data + 4 * k;
                    const uint32_t v = uint32_t(w[0]) | uint32_t(w[1]) << 8 | uint32_t(w[2]) << 16 | uint32_t(w[3]) << 24;
                    const auto r = std::to_chars(buf, buf + sizeof buf, v);
                    text.append(buf, r.ptr);
                    text += ' ';
                }
                while (!text.empty() && IsSpace(text.back()))
                    text.pop_back();
            }
            pc.PushString("Dt", text);
        }
        pc.PopElement(false);
        return;
    }
    if (!pc.IsLoading())
        return;
    const XmlElement cur = pc.GetCurElem();
    if (!cur)
        return;
    const XmlElement bb = cur.SelectFirstChildElement("BB");
    if (!bb)
        return;
    unsigned char rs = rowSize;
    uint32_t n = count;
    PCExBase::ReadBYTE(bb, "SR", rs);
    PCExBase::ReadDWORD(bb, "C", n);
    const uint64_t total = uint64_t(rs) * n;
    if (total == 0) {
        rowSize = rs;
        count = n;
        return;
    }
    // Row size and count are taken only with rows that back them: a missing
    // "Dt", a product beyond 32 bits or a text too short for the rows leaves
    // the buffer as it was.
    const XmlElement dt = bb.SelectFirstChildElement("Dt");
    if (!dt || total > UINT32_MAX)
        return;
    bool hexForm = true;
    PCExBase::ReadBool(bb, "Bn", hexForm);
    std::string scratch;
    const std::string_view text = ElementText(dt, scratch);
    // A decimal word takes at least one digit and one separator.
    if (hexForm ? text.size() / 2 < total : total / 4 > (uint64_t(text.size()) + 1) / 2)
        return;
    BufferBase loaded(rs);
    loaded.count = n;
    loaded.Allocate();
    if (hexForm)
        hvStringToBinary(text.data(), uint32_t(total), loaded.data);
    else
        ReadDecimalWords(text, loaded.data, total / 4);
    std::swap(count, loaded.count);
    std::swap(rowSize, loaded.rowSize);
    std::swap(reserve, loaded.reserve);
    std::swap(data, loaded.data);
}

} // namespace YM
