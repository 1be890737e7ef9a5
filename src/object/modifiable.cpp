#include <ymbase/object/modifiable.h>

#include <ymbase/platform/system.h>

namespace YM {

// Stamps objects with 32-bit tick counts and compares the stamps to tell whether one is newer.
ModifiableBasic::ModifiableBasic() noexcept : m_tModified(GetTickCount32()) {}

ModifiableBasic::ModifiableBasic(bool setNow) noexcept : m_tModified(setNow ? GetTickCount32() : 0) {}

void ModifiableBasic::SetModifiedNow()
{
    m_tModified = GetTickCount32();
}

// Moves the time forward only and tells whether it moved: from 100, a t of 100 returns false,
// while 150 is stored and returns true.
bool ModifiableBasic::UpdateModified(ULONG t) noexcept
{
    if (m_tModified >= t)
        return false;
    m_tModified = t;
    return true;
}

bool ModifiableBasic::UpdateModified(const ModifiableBasic* other) noexcept
{
    return other != nullptr && UpdateModified(other->m_tModified);
}

ModifiableMin::ModifiableMin() noexcept : ModifiableBasic(), m_tMin(GetTickCount32()) {}

void UpdatableBasic::SetUpdatedNow() noexcept
{
    m_tUpdated = GetTickCount32();
}

bool Updatable::IsOutOfDate() const noexcept
{
    return m_pSource != nullptr && IsOutOfDate(m_pSource->GetTimeModified());
}

} // namespace YM
