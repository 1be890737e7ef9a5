#pragma once
// MapPtrToPtrQN: the platform's pointer-to-pointer map with a reverse lookup
// and a diagnostic listing. Keys and values are borrowed and never dereferenced.
#include <ymbase/platform/export.h>
#include <ymbase/platform/maps.h>

namespace YM {

class YM_API MapPtrToPtrQN : public CMapPtrToPtr {
public:
    // An empty map. (The platform map grows its table itself; there is no
    // block of associations to size.)
    MapPtrToPtrQN();
    ~MapPtrToPtrQN() override;

    // The key of the first association, in iteration order, whose value is
    // `value`; null when there is none (a null key looks the same as no match).
    void* FindValue(void* value) const;

    // Prints to standard output: a header with the low 32 bits of the map's
    // address and the count, then at most 20 "key   value" lines in iteration
    // order, the note "First 20 pairs. Has more" when more remain, and "\n".
    void Pr() const;
};

} // namespace YM
