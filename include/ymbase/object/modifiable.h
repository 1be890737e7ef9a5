#pragma once
// Time stamps on the platform's 32-bit millisecond tick (GetTickCount32):
// ModifiableBasic and ModifiableMin say when an object was last modified,
// UpdatableBasic and Updatable when a derived result was last brought up to
// date. Every comparison is a plain unsigned comparison of tick values: a
// tick that wrapped past 2^32 (after about 49.7 days) compares as earlier.
// Plain values meant to be embedded; none has a virtual destructor, so they
// are never deleted through a pointer to one of these classes.
#include <ymbase/platform/export.h>
#include <ymbase/platform/types.h>

#include <cstdint>

namespace YM {

class YM_API ModifiableBasic {
public:
    // Modified time = now.
    ModifiableBasic() noexcept;
    // Modified time = now when setNow, else 0.
    explicit ModifiableBasic(bool setNow) noexcept;
    ModifiableBasic(const ModifiableBasic&) noexcept = default;
    ModifiableBasic& operator=(const ModifiableBasic&) noexcept = default;

    ULONG GetTimeModified() const noexcept { return m_tModified; }
    // Modified time >= since.
    bool IsModified(ULONG since) const noexcept { return m_tModified >= since; }
    // Modified time = now (the one virtual operation).
    virtual void SetModifiedNow();
    // The modified time zero-extended, for a later PopModifiedTime.
    int64_t PushModifiedTime() const noexcept { return int64_t(m_tModified); }
    // Modified time = the low 32 bits of saved.
    void PopModifiedTime(int64_t saved) noexcept { m_tModified = ULONG(uint64_t(saved)); }
    // False and unchanged when the modified time is >= t; else time = t, true.
    bool UpdateModified(ULONG t) noexcept;
    // False for null; else UpdateModified(other's modified time).
    bool UpdateModified(const ModifiableBasic* other) noexcept;

protected:
    void SetModifiedTime(ULONG t) noexcept { m_tModified = t; }

    ULONG m_tModified;
};

// A modified time and a minimum time, both set to now at construction (two
// readings of the clock); nothing else changes the minimum time.
class YM_API ModifiableMin : public ModifiableBasic {
public:
    ModifiableMin() noexcept;
    ModifiableMin(const ModifiableMin&) noexcept = default;
    ModifiableMin& operator=(const ModifiableMin&) noexcept = default;

    // Minimum time < t.
    bool IsOlderThan(ULONG t) const noexcept { return m_tMin < t; }
    // Minimum time > t.
    bool IsYoungerThan(ULONG t) const noexcept { return m_tMin > t; }

    ULONG m_tMin;
};

class YM_API UpdatableBasic {
public:
    // Updated time 0: out of date against every modified time.
    UpdatableBasic() noexcept = default;
    UpdatableBasic(const UpdatableBasic&) noexcept = default;
    UpdatableBasic& operator=(const UpdatableBasic&) noexcept = default;

    ULONG GetTimeUpdated() const noexcept { return m_tUpdated; }
    // Updated time <= modified.
    bool IsOutOfDate(ULONG modified) const noexcept { return m_tUpdated <= modified; }
    // Updated time > modified.
    bool IsUpToDate(ULONG modified) const noexcept { return m_tUpdated > modified; }
    // Updated time = now.
    void SetUpdatedNow() noexcept;

protected:
    void SetUpdatedTime(ULONG t) noexcept { m_tUpdated = t; }

    ULONG m_tUpdated = 0;
};

// An updated time checked against a source's modified time. The source is
// borrowed (may be null) and must outlive this object's checks.
class YM_API Updatable : public UpdatableBasic {
public:
    Updatable() noexcept = default;
    explicit Updatable(const ModifiableBasic* source) noexcept : m_pSource(source) {}
    Updatable(const Updatable&) noexcept = default;
    Updatable& operator=(const Updatable&) noexcept = default;

    using UpdatableBasic::IsOutOfDate;
    using UpdatableBasic::IsUpToDate;
    // With a source: IsOutOfDate(source's modified time); without: false.
    bool IsOutOfDate() const noexcept;
    // With a source: !IsOutOfDate(source's modified time); without: true.
    bool IsUpToDate() const noexcept { return !IsOutOfDate(); }

    const ModifiableBasic* m_pSource = nullptr;
};

} // namespace YM
