#pragma once
// Run-time class records and the object base of the platform layer.
#include <ymbase/platform/export.h>
#include <ymbase/platform/types.h>

#include <iosfwd>

namespace YM {

class CObject;
class CArchive;

// Record describing a class: its name and its base class's record (null for
// the root). One static record per class, never freed.
struct YM_API CRuntimeClass {
    const char* m_lpszClassName;
    const CRuntimeClass* m_pBaseClass;
    CObject* (*m_pfnCreateObject)(); // null unless the class is creatable

    // True when this class is pBase or derives from it; false for a null pBase.
    bool IsDerivedFrom(const CRuntimeClass* pBase) const;
    // A new heap object of this class (default-constructed), or null when the
    // class is not creatable. The caller owns the object.
    CObject* CreateObject() const;
};

// Root of the platform's class hierarchy. Virtual slots, in order:
// GetRuntimeClass, destructor, Serialize, AssertValid, Dump.
class YM_API CObject {
public:
    // The record of CObject itself ("CObject", no base).
    static const CRuntimeClass* GetThisClass();
    // The record of the object's most derived class that declares one.
    virtual const CRuntimeClass* GetRuntimeClass() const;
    virtual ~CObject();
    // Stores or loads the object through the archive; CObject's does nothing.
    virtual void Serialize(CArchive& ar);
    // Checks internal consistency; CObject's does nothing.
    virtual void AssertValid() const;
    // Writes a diagnostic description; CObject's writes the class name.
    virtual void Dump(std::ostream& out) const;

    // True when the object's class is pClass or derives from it; false for null.
    bool IsKindOf(const CRuntimeClass* pClass) const;

protected:
    CObject() = default;
    CObject(const CObject&) = default;
    CObject& operator=(const CObject&) = default;
};

// The run-time classes that the library itself implements register here as
// its sources load (YM_IMPLEMENT_DYNAMIC in the library's own files), so that
// the library can offer them to the host once it is registered.
YM_API void RegisterLibraryClass(const CRuntimeClass* (*getClass)());
// Calls visit for each class registered so far, in registration order.
YM_API void ForEachLibraryClass(void (*visit)(const CRuntimeClass*, void*), void* context);

struct LibraryClassInit {
    explicit LibraryClassInit(const CRuntimeClass* (*getClass)()) { RegisterLibraryClass(getClass); }
};

} // namespace YM

#if defined(YM_BUILDING_LIBRARY)
#define YM_LIBRARY_CLASS_INIT_(Class) \
    static const ::YM::LibraryClassInit ymClassInit_##Class(&Class::GetThisClass);
#else
#define YM_LIBRARY_CLASS_INIT_(Class)
#endif

// The record of a class declared with one of the macros below.
#define YM_RUNTIME_CLASS(Class) (Class::GetThisClass())

// In the class body: declares the class record and the GetRuntimeClass override.
// Pair with YM_IMPLEMENT_DYNAMIC in one source file. Like the other DECLARE
// macros it leaves the access at public.
#define YM_DECLARE_DYNAMIC(Class)                                            \
public:                                                                      \
    static const ::YM::CRuntimeClass* GetThisClass();                        \
    const ::YM::CRuntimeClass* GetRuntimeClass() const override;

// In one source file: defines the record of Class with base Base.
#define YM_IMPLEMENT_DYNAMIC(Class, Base)                                    \
    const ::YM::CRuntimeClass* Class::GetThisClass()                         \
    {                                                                        \
        static const ::YM::CRuntimeClass rc{#Class, Base::GetThisClass(), nullptr}; \
        return &rc;                                                          \
    }                                                                        \
    const ::YM::CRuntimeClass* Class::GetRuntimeClass() const { return GetThisClass(); } \
    YM_LIBRARY_CLASS_INIT_(Class)

// As YM_DECLARE_DYNAMIC / YM_IMPLEMENT_DYNAMIC, and the record can create a
// default-constructed object (CRuntimeClass::CreateObject).
#define YM_DECLARE_DYNCREATE(Class)                                          \
    YM_DECLARE_DYNAMIC(Class)                                                \
    static ::YM::CObject* CreateObject();

#define YM_IMPLEMENT_DYNCREATE(Class, Base)                                  \
    ::YM::CObject* Class::CreateObject() { return new Class; }               \
    const ::YM::CRuntimeClass* Class::GetThisClass()                         \
    {                                                                        \
        static const ::YM::CRuntimeClass rc{#Class, Base::GetThisClass(), &Class::CreateObject}; \
        return &rc;                                                          \
    }                                                                        \
    const ::YM::CRuntimeClass* Class::GetRuntimeClass() const { return GetThisClass(); } \
    YM_LIBRARY_CLASS_INIT_(Class)

// Header-only form for class templates and inline classes: declares and
// defines the record in the class body. Name is the class name recorded
// (a string literal), Base the base class.
#define YM_DECLARE_DYNAMIC_INLINE(Name, Base)                                \
public:                                                                      \
    static const ::YM::CRuntimeClass* GetThisClass()                         \
    {                                                                        \
        static const ::YM::CRuntimeClass rc{Name, Base::GetThisClass(), nullptr}; \
        return &rc;                                                          \
    }                                                                        \
    const ::YM::CRuntimeClass* GetRuntimeClass() const override { return GetThisClass(); }
