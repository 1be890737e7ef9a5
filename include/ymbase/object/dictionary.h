#pragma once
// Dictionary: the typed name/value parameter set that travels with commands,
// queries, operations and persistence, readable and writable by other
// modules through IDictionary_QN (primary) and IDictionary_YM.
//
// Names are 8-bit strings compared byte-wise (case-sensitive); a name occurs
// at most once. Every item has a type fixed for its life, a value of that
// type, a description and an index: the indices are exactly 0 to count - 1,
// in insertion order, and the dictionary enumerates its items in index
// order, so GetItem(i) and GetParamName(i) name the same item. The class
// operations never throw (apart from running out of memory) and never
// change an item's type; a null name is accepted everywhere and gives the
// "missing" answer. Interface and pointer values are borrowed: the
// dictionary never adds or gives back a reference.
#include <ymbase/frame/state.h>
#include <ymbase/object/interface_map.h>
#include <ymbase/object/interfaces.h>
#include <ymbase/object/ref_obj.h>
#include <ymbase/platform/com.h>
#include <ymbase/platform/export.h>
#include <ymbase/platform/maps.h>

#include <bit>
#include <cstdint>
#include <string>
#include <vector>

namespace YM {

// Item types.
enum EDictionaryType_QN : int32_t {
    eDictTypeNone = 0, // no type; in counts: all types
    eDictTypeInt = 1,
    eDictTypeDouble = 2,
    eDictTypeBool = 3,
    eDictType3State = 4,
    eDictTypeString = 5,
    eDictTypeVariant = 6,
    eDictTypeInterface = 7, // IUnknown*, borrowed
    eDictTypePointer = 8,   // untyped pointer, borrowed
};

class YM_API Dictionary : public RefObj {
public:
    // ---- Items -------------------------------------------------------------

    class YM_API Item {
    public:
        // Which of the classes below an item is (Other: a class derived from
        // Item directly). Fixed at construction, unlike m_eType, which Copy
        // takes from its source; lets the dictionary check the class of an
        // item without a dynamic cast.
        enum EClass : uint8_t { eClassOther, eClassBasic, eClassString, eClassVariant, eClassInterface };

        explicit Item(EDictionaryType_QN type) noexcept : m_eType(type) {}
        Item(const Item&) = default;
        Item& operator=(const Item&) = delete;

        // Slots in this order: Clone, Copy, the destructor.

        // A new item of the same class with the same type, description and
        // value (strings and variants copied, pointers as pointers); the
        // caller sets its index.
        virtual Item* Clone() const = 0;
        // Takes source's type and description, and its value when source's
        // type belongs to this class; nothing for a null source.
        virtual void Copy(const Item* source);
        virtual ~Item();

        EDictionaryType_QN m_eType;
        const EClass m_eClass = eClassOther; // in the padding after m_eType
        std::string m_strDescription;
        int m_nIndex = 0;

    protected:
        Item(EDictionaryType_QN type, EClass cls) noexcept : m_eType(type), m_eClass(cls) {}
    };

    // Integer, double, bool, three-state or pointer in one 64-bit slot.
    class YM_API ItemBasic : public Item {
    public:
        static constexpr EClass kClass = eClassBasic;
        explicit ItemBasic(EDictionaryType_QN type) noexcept : Item(type, kClass) {}
        Item* Clone() const override;
        // Takes the value for types 1 to 4 only (a pointer value is not copied).
        void Copy(const Item* source) override;

        int GetInt() const noexcept { return static_cast<int>(static_cast<int64_t>(m_nValue)); }
        double GetDouble() const noexcept { return std::bit_cast<double>(m_nValue); }
        bool GetBool() const noexcept { return m_nValue != 0; }
        void* GetPointer() const noexcept { return reinterpret_cast<void*>(static_cast<uintptr_t>(m_nValue)); }
        void SetInt(int v) noexcept { m_nValue = static_cast<uint64_t>(static_cast<int64_t>(v)); }
        void SetDouble(double v) noexcept { m_nValue = std::bit_cast<uint64_t>(v); }
        void SetBool(bool v) noexcept { m_nValue = v ? 1 : 0; }
        void SetPointer(void* p) noexcept { m_nValue = reinterpret_cast<uintptr_t>(p); }

        uint64_t m_nValue = 0;
    };

    class YM_API ItemString : public Item {
    public:
        static constexpr EClass kClass = eClassString;
        ItemString() : Item(eDictTypeString, kClass) {}
        Item* Clone() const override;
        void Copy(const Item* source) override;

        std::string m_strValue;
    };

    // Owns its VARIANT (deep copies; cleared at destruction).
    class YM_API ItemVariant : public Item {
    public:
        static constexpr EClass kClass = eClassVariant;
        ItemVariant() : Item(eDictTypeVariant, kClass) {}
        Item* Clone() const override;
        void Copy(const Item* source) override;

        COleVariant m_varValue;
    };

    class YM_API ItemInterface : public Item {
    public:
        static constexpr EClass kClass = eClassInterface;
        ItemInterface() : Item(eDictTypeInterface, kClass) {}
        Item* Clone() const override;
        void Copy(const Item* source) override;

        IUnknown* m_pValue = nullptr; // never AddRef'ed or released here
    };

    // ---- Nested interface members ----------------------------------------------

    // The behaviour shared by both interfaces (they behave identically).
    // GetVariant and SetVariant answer a VARIANT that cannot be copied (an
    // array this library did not make, no memory) with the copy's failure
    // code (E_INVALIDARG, E_OUTOFMEMORY); a stored value then stays as it was.
    template <class I>
    class YM_API DictionaryFace : public InterfaceImpl<Dictionary, I> {
    public:
        using InterfaceImpl<Dictionary, I>::InterfaceImpl;
        HRESULT GetParamCount(LONG type, LONG* count) override;
        HRESULT GetParamName(LONG index, BSTR* name) override;
        HRESULT GetParamDescription(const char* name, BSTR* description) override;
        HRESULT GetParamType(const char* name, LONG* type) override;
        HRESULT GetInt(const char* name, LONG* value) override;
        HRESULT SetInt(const char* name, LONG value) override;
        HRESULT GetDouble(const char* name, double* value) override;
        HRESULT SetDouble(const char* name, double value) override;
        HRESULT GetBool(const char* name, VARIANT_BOOL* value) override;
        HRESULT SetBool(const char* name, VARIANT_BOOL value) override;
        HRESULT Get3State(const char* name, LONG* value) override;
        HRESULT Set3State(const char* name, LONG value) override;
        HRESULT GetString(const char* name, BSTR* value) override;
        HRESULT SetString(const char* name, const char* value) override;
        HRESULT GetVariant(const char* name, VARIANT* value) override;
        HRESULT SetVariant(const char* name, const VARIANT* value) override;
        HRESULT GetInterface(const char* name, IUnknown** value) override;
        HRESULT SetInterface(const char* name, IUnknown* value) override;
    };

    // IDictionary_QN: the primary interface (answers IUnknown).
    class YM_API XDictionary_QN : public DictionaryFace<IDictionary_QN> {
    public:
        using DictionaryFace::DictionaryFace;
    };

    class YM_API XDictionary_YM : public DictionaryFace<IDictionary_YM> {
    public:
        using DictionaryFace::DictionaryFace;
        HRESULT IsIn(const char* name, VARIANT_BOOL* present) override;
        HRESULT Remove(const char* name) override;
    };

    // ---- Construction ---------------------------------------------------------

    // A local: count 1, by value (a count of 0 never destroys it).
    Dictionary();
    // Count 0, not by value: to be handed out through QueryInterface.
    explicit Dictionary(char);
    // Count 0 and by value, or count 1 and not by value.
    explicit Dictionary(bool byVal);
    Dictionary(bool clientFlag, bool byVal);
    // Count 1; the source's by-value and client flags; a copy of its items.
    Dictionary(const Dictionary& source);
    // Copy(source); this dictionary's count and by-value flag stay.
    Dictionary& operator=(const Dictionary& source);
    // Clear().
    ~Dictionary() override;

    // IDictionary_QN and IUnknown (the XDictionary_QN member), IDictionary_YM
    // (the XDictionary_YM member), each adding a reference; IID_RefObj: this
    // dictionary, no reference. Null ppv: YM_E_PARAMNOTOPTIONAL.
    HRESULT QueryInterface(REFIID riid, void** ppv) override;

    // ---- Items by name ----------------------------------------------------------

    // Creates an item (empty value, the given description, the last index);
    // false when name is null, type is 0 or the name exists.
    bool AddItem(const char* name, EDictionaryType_QN type, const char* description = nullptr);
    // A new item of the class for type (types other than 5, 6, 7 give an
    // ItemBasic), zero value, empty description, index 0. The caller owns it.
    static Item* CreateNewItem(EDictionaryType_QN type);
    // The item of that name, or null.
    Item* FindItem(const char* name) const;
    // The item at position 0 to count - 1 of the enumeration (index) order, or null.
    Item* GetItem(int position) const;
    bool IsIn(const char* name) const;
    bool IsIn(const char* name, EDictionaryType_QN type) const;
    // The item's type, 0 when missing.
    EDictionaryType_QN GetParamType(const char* name) const;
    // Items of type; type 0 counts all.
    int GetParamCount(EDictionaryType_QN type = eDictTypeNone) const;
    // Name of the item with that index; empty when none.
    std::string GetParamName(int index) const;
    // False (out unchanged) when missing.
    bool GetParamDescription(const char* name, std::string& out) const;
    // 1, 2, 3, 5, 6, 7, 8 map to themselves; every other value (4 included) to 0.
    static EDictionaryType_QN IntToType(int type) noexcept;

    // ---- Typed reads: the "missing" answer for a missing name, another type
    // or a null name; the two-argument forms return false and leave out unchanged.

    // 0 for a null name, 2147483647 when missing or not an integer.
    int GetInt(const char* name) const;
    bool GetInt(const char* name, int& out) const;
    // 1e307 when missing.
    double GetDouble(const char* name) const;
    bool GetDouble(const char* name, double& out) const;
    bool GetBool(const char* name) const;
    bool GetBool(const char* name, bool& out) const;
    // eUnknown when missing; else eTrue or eFalse.
    ETri GetBool2(const char* name) const;
    // -1 when missing; else the value with anything but -1 and 1 read as 0.
    QN3State Get3State(const char* name) const;
    std::string GetString(const char* name) const;
    bool GetString(const char* name, std::string& out) const;
    // out = a copy of the stored VARIANT.
    bool Get(const char* name, COleVariant& out) const;
    // out = the stored pointer, no reference added.
    bool GetInterface(const char* name, IUnknown*& out) const;
    void* GetPointer(const char* name) const;

    // ---- Typed writes: create the item when missing (empty description,
    // last index); an item of another type is left unchanged. Nothing for a
    // null name.
    void SetInt(const char* name, int value);
    void SetDouble(const char* name, double value);
    void SetBool(const char* name, bool value);
    void Set3State(const char* name, QN3State value);
    void SetString(const char* name, const std::string& value);
    // Nothing when value is null.
    void SetString(const char* name, const char* value);
    void SetInterface(const char* name, IUnknown* value);
    void SetPointer(const char* name, void* value);
    // These two never create an item: false when missing or of another type
    // (Set: also when value cannot be copied; the stored value then stays).
    bool SetBool_(const char* name, bool value);
    bool Set(const char* name, const COleVariant& value);
    // The former value of pointer item name (null when there was none), then
    // SetPointer(name, p).
    void* PushPointer(const char* name, void* p);

    // Destroys the item; the items after it move down one index.
    void Remove(const char* name);
    // Destroys every item.
    void Clear();
    // Replaces the items by clones of source's, in its order, and takes its
    // client flag. This dictionary's count and by-value flag stay: its
    // lifetime is already settled. Copying onto itself changes nothing.
    void Copy(const Dictionary& source);

    XDictionary_QN m_xDictionary_QN{this};
    XDictionary_YM m_xDictionary_YM{this};

private:
    struct Entry {
        std::string name;
        Item* item;
    };
    template <class T>
    T* FindTyped(const char* name, EDictionaryType_QN type) const;
    // The item of name, created with CreateNewItem(type) when missing; null
    // for a null name.
    Item* FindOrCreate(const char* name, EDictionaryType_QN type);
    // As FindOrCreate; null unless the item has type and class T.
    template <class T>
    T* FindOrCreateTyped(const char* name, EDictionaryType_QN type);
    void Insert(const char* name, Item* item);

    CMapStringToPtr m_map;       // name -> Item*
    std::vector<Entry> m_order;  // by index: m_order[i].item->m_nIndex == i

public:
    // Kept and copied for the client; the dictionary does not read it.
    bool m_bClientFlag = false;
};

} // namespace YM
