#include <ymbase/object/dictionary.h>
#include <ymbase/text/string_utils.h>

#include <memory>

namespace YM {

namespace {

// Answer of the one-argument GetInt for a missing item or one of another type. A stored 2147483647
// looks the same; the overload with an out parameter tells them apart.
constexpr int kMissingInt = 2147483647;
constexpr double kMissingDouble = 1e307;

// Folds any integer into three states: -1 is unknown, 1 is true and everything else, such as 0 or
// 7, is false.
QN3State toQN3State(int v) noexcept
{
    return v == -1 ? eQN3Unknown : v == 1 ? eQN3True : eQN3False;
}

// A range test, so the order of the enumerators decides the answer; a type placed between these
// two counts as basic.
bool isBasicValueType(EDictionaryType_QN t) noexcept
{
    return t >= eDictTypeInt && t <= eDictType3State;
}

// item as a T, or null when it is of another class.
template <class T>
T* asClass(Dictionary::Item* item) noexcept
{
    return item != nullptr && item->m_eClass == T::kClass ? static_cast<T*>(item) : nullptr;
}
template <class T>
const T* asClass(const Dictionary::Item* item) noexcept
{
    return asClass<T>(const_cast<Dictionary::Item*>(item));
}

// The item of name in map, null when missing or name is null. Every lookup
// by name goes through here, inlined (FindItem is exported, so a call to it
// from inside the library could not be).
inline Dictionary::Item* lookup(const CMapStringToPtr& map, const char* name) noexcept
{
    void* p = nullptr;
    return map.Lookup(name, p) ? static_cast<Dictionary::Item*>(p) : nullptr;
}

} // namespace

// ---- Items ---------------------------------------------------------------------

Dictionary::Item::~Item() = default;

// Takes type and description but not m_nIndex, which is this item's position in its own
// dictionary. A null source changes nothing.
void Dictionary::Item::Copy(const Item* source)
{
    if (source == nullptr)
        return;
    m_eType = source->m_eType;
    m_strDescription = source->m_strDescription;
}

Dictionary::Item* Dictionary::ItemBasic::Clone() const
{
    return new ItemBasic(*this);
}

void Dictionary::ItemBasic::Copy(const Item* source)
{
    Item::Copy(source);
    if (source != nullptr && isBasicValueType(source->m_eType))
        if (const auto* b = asClass<ItemBasic>(source))
            m_nValue = b->m_nValue;
}

Dictionary::Item* Dictionary::ItemString::Clone() const
{
    return new ItemString(*this);
}

void Dictionary::ItemString::Copy(const Item* source)
{
    Item::Copy(source);
    if (source != nullptr && source->m_eType == eDictTypeString)
        if (const auto* s = asClass<ItemString>(source))
            m_strValue = s->m_strValue;
}

Dictionary::Item* Dictionary::ItemVariant::Clone() const
{
    return new ItemVariant(*this);
}

void Dictionary::ItemVariant::Copy(const Item* source)
{
    Item::Copy(source);
    if (source != nullptr && source->m_eType == eDictTypeVariant)
        if (const auto* v = asClass<ItemVariant>(source))
            m_varValue = v->m_varValue;
}

Dictionary::Item* Dictionary::ItemInterface::Clone() const
{
    return new ItemInterface(*this);
}

void Dictionary::ItemInterface::Copy(const Item* source)
{
    Item::Copy(source);
    if (source != nullptr && source->m_eType == eDictTypeInterface)
        if (const auto* i = asClass<ItemInterface>(source))
            m_pValue = i->m_pValue;
}

// ---- Construction ---------------------------------------------------------------

Dictionary::Dictionary()
{
    m_bRefByVal = true;
}

Dictionary::Dictionary(char)
{
    m_nRefCount = 0;
}

Dictionary::Dictionary(bool byVal) : Dictionary(false, byVal) {}

// A by-value object starts with no reference because its scope ends it; otherwise the count of 1
// is the creator's own reference, to be given back with Release.
Dictionary::Dictionary(bool clientFlag, bool byVal) : m_bClientFlag(clientFlag)
{
    m_nRefCount = byVal ? 0 : 1;
    m_bRefByVal = byVal;
}

// RefObj is built afresh so that the source's reference count is not taken over.
Dictionary::Dictionary(const Dictionary& source) : RefObj()
{
    m_bRefByVal = source.m_bRefByVal; // a new object takes the source's lifetime mode
    Copy(source);
}

// Replaces the items and the client flag; the reference count and lifetime mode stay, since they
// belong to this object.
Dictionary& Dictionary::operator=(const Dictionary& source)
{
    Copy(source);
    return *this;
}

Dictionary::~Dictionary()
{
    Clear();
}

HRESULT Dictionary::QueryInterface(REFIID riid, void** ppv)
{
    return hvAnswerQuery(*this, hvIdentity(static_cast<RefObj*>(this)), riid, ppv,
                         m_xDictionary_QN, m_xDictionary_YM);
}

// ---- Items by name ---------------------------------------------------------------

void Dictionary::Insert(const char* name, Item* item)
{
    item->m_nIndex = static_cast<int>(m_order.size());
    // The map entry is made first: a name too long to sit in the entry gets
    // its heap copy next to the item just made, so that a lookup finds the
    // name and the item close together.
    m_map.SetAt(name, item);
    try {
        m_order.push_back(Entry{name, item});
    } catch (...) {
        m_map.RemoveKey(name);
        throw;
    }
}

bool Dictionary::AddItem(const char* name, EDictionaryType_QN type, const char* description)
{
    if (name == nullptr || type == eDictTypeNone || lookup(m_map, name) != nullptr)
        return false;
    std::unique_ptr<Item> item(CreateNewItem(type));
    if (description != nullptr)
        item->m_strDescription = description;
    Insert(name, item.get());
    item.release();
    return true;
}

// Int, double, bool, three-state and pointer items share ItemBasic and are told apart by the tag
// alone.
Dictionary::Item* Dictionary::CreateNewItem(EDictionaryType_QN type)
{
    switch (type) {
    case eDictTypeString:
        return new ItemString;
    case eDictTypeVariant:
        return new ItemVariant;
    case eDictTypeInterface:
        return new ItemInterface;
    default:
        return new ItemBasic(type);
    }
}

Dictionary::Item* Dictionary::FindItem(const char* name) const
{
    return lookup(m_map, name);
}

Dictionary::Item* Dictionary::GetItem(int position) const
{
    if (position < 0 || static_cast<size_t>(position) >= m_order.size())
        return nullptr;
    return m_order[static_cast<size_t>(position)].item;
}

bool Dictionary::IsIn(const char* name) const
{
    return lookup(m_map, name) != nullptr;
}

bool Dictionary::IsIn(const char* name, EDictionaryType_QN type) const
{
    const Item* item = lookup(m_map, name);
    return item != nullptr && item->m_eType == type;
}

EDictionaryType_QN Dictionary::GetParamType(const char* name) const
{
    const Item* item = lookup(m_map, name);
    return item != nullptr ? item->m_eType : eDictTypeNone;
}

// eDictTypeNone asks for the total. With two ints and one string it gives 3, while eDictTypeInt
// gives 2.
int Dictionary::GetParamCount(EDictionaryType_QN type) const
{
    if (type == eDictTypeNone)
        return static_cast<int>(m_order.size());
    int n = 0;
    for (const Entry& e : m_order)
        n += e.item->m_eType == type ? 1 : 0;
    return n;
}

// An empty result marks an index out of range, and the interface method reports it as
// YM_E_BADINDEX.
std::string Dictionary::GetParamName(int index) const
{
    if (index < 0 || static_cast<size_t>(index) >= m_order.size())
        return {};
    return m_order[static_cast<size_t>(index)].name;
}

bool Dictionary::GetParamDescription(const char* name, std::string& out) const
{
    const Item* item = lookup(m_map, name);
    if (item == nullptr)
        return false;
    out = item->m_strDescription;
    return true;
}

// Turns a caller's number into an enumerator without casting values that are not listed; those
// become eDictTypeNone, which GetParamCount reads as a request for the total.
EDictionaryType_QN Dictionary::IntToType(int type) noexcept
{
    switch (type) {
    case eDictTypeInt:
    case eDictTypeDouble:
    case eDictTypeBool:
    case eDictTypeString:
    case eDictTypeVariant:
    case eDictTypeInterface:
    case eDictTypePointer:
        return static_cast<EDictionaryType_QN>(type);
    default:
        return eDictTypeNone;
    }
}

template <class T>
T* Dictionary::FindTyped(const char* name, EDictionaryType_QN type) const
{
    Item* item = lookup(m_map, name);
    if (item == nullptr || item->m_eType != type)
        return nullptr;
    return asClass<T>(item);
}

// ---- Typed reads -----------------------------------------------------------------

int Dictionary::GetInt(const char* name) const
{
    if (name == nullptr)
        return 0;
    const ItemBasic* b = FindTyped<ItemBasic>(name, eDictTypeInt);
    return b != nullptr ? b->GetInt() : kMissingInt;
}

// out is written only on success, so the caller may preset a default.
bool Dictionary::GetInt(const char* name, int& out) const
{
    const ItemBasic* b = FindTyped<ItemBasic>(name, eDictTypeInt);
    if (b == nullptr)
        return false;
    out = b->GetInt();
    return true;
}

double Dictionary::GetDouble(const char* name) const
{
    const ItemBasic* b = FindTyped<ItemBasic>(name, eDictTypeDouble);
    return b != nullptr ? b->GetDouble() : kMissingDouble;
}

bool Dictionary::GetDouble(const char* name, double& out) const
{
    const ItemBasic* b = FindTyped<ItemBasic>(name, eDictTypeDouble);
    if (b == nullptr)
        return false;
    out = b->GetDouble();
    return true;
}

// A missing item reads as false; GetBool2 or the overload below keeps that case apart.
bool Dictionary::GetBool(const char* name) const
{
    const ItemBasic* b = FindTyped<ItemBasic>(name, eDictTypeBool);
    return b != nullptr && b->GetBool();
}

bool Dictionary::GetBool(const char* name, bool& out) const
{
    const ItemBasic* b = FindTyped<ItemBasic>(name, eDictTypeBool);
    if (b == nullptr)
        return false;
    out = b->GetBool();
    return true;
}

ETri Dictionary::GetBool2(const char* name) const
{
    const ItemBasic* b = FindTyped<ItemBasic>(name, eDictTypeBool);
    if (b == nullptr)
        return eUnknown;
    return b->GetBool() ? eTrue : eFalse;
}

QN3State Dictionary::Get3State(const char* name) const
{
    const ItemBasic* b = FindTyped<ItemBasic>(name, eDictType3State);
    return b != nullptr ? toQN3State(b->GetInt()) : eQN3Unknown;
}

std::string Dictionary::GetString(const char* name) const
{
    const ItemString* s = FindTyped<ItemString>(name, eDictTypeString);
    return s != nullptr ? s->m_strValue : std::string();
}

bool Dictionary::GetString(const char* name, std::string& out) const
{
    const ItemString* s = FindTyped<ItemString>(name, eDictTypeString);
    if (s == nullptr)
        return false;
    out = s->m_strValue;
    return true;
}

bool Dictionary::Get(const char* name, COleVariant& out) const
{
    const ItemVariant* v = FindTyped<ItemVariant>(name, eDictTypeVariant);
    if (v == nullptr)
        return false;
    out = v->m_varValue;
    return true;
}

bool Dictionary::GetInterface(const char* name, IUnknown*& out) const
{
    const ItemInterface* i = FindTyped<ItemInterface>(name, eDictTypeInterface);
    if (i == nullptr)
        return false;
    out = i->m_pValue;
    return true;
}

void* Dictionary::GetPointer(const char* name) const
{
    const ItemBasic* b = FindTyped<ItemBasic>(name, eDictTypePointer);
    return b != nullptr ? b->GetPointer() : nullptr;
}

// ---- Typed writes ------------------------------------------------------------------

Dictionary::Item* Dictionary::FindOrCreate(const char* name, EDictionaryType_QN type)
{
    if (name == nullptr)
        return nullptr;
    if (Item* item = lookup(m_map, name))
        return item;
    std::unique_ptr<Item> item(CreateNewItem(type));
    Insert(name, item.get());
    return item.release();
}

template <class T>
T* Dictionary::FindOrCreateTyped(const char* name, EDictionaryType_QN type)
{
    Item* item = FindOrCreate(name, type);
    if (item == nullptr || item->m_eType != type)
        return nullptr;
    return asClass<T>(item);
}

void Dictionary::SetInt(const char* name, int value)
{
    if (auto* b = FindOrCreateTyped<ItemBasic>(name, eDictTypeInt))
        b->SetInt(value);
}

void Dictionary::SetDouble(const char* name, double value)
{
    if (auto* b = FindOrCreateTyped<ItemBasic>(name, eDictTypeDouble))
        b->SetDouble(value);
}

void Dictionary::SetBool(const char* name, bool value)
{
    if (auto* b = FindOrCreateTyped<ItemBasic>(name, eDictTypeBool))
        b->SetBool(value);
}

// The value is stored as an int and not checked; Get3State folds it, so a stored 7 reads back as
// eQN3False.
void Dictionary::Set3State(const char* name, QN3State value)
{
    if (auto* b = FindOrCreateTyped<ItemBasic>(name, eDictType3State))
        b->SetInt(static_cast<int>(value));
}

void Dictionary::SetString(const char* name, const std::string& value)
{
    if (auto* s = FindOrCreateTyped<ItemString>(name, eDictTypeString))
        s->m_strValue = value;
}

void Dictionary::SetString(const char* name, const char* value)
{
    // A std::string cannot be built from null, so a null value leaves the dictionary as it was and
    // creates no item.
    if (name == nullptr || value == nullptr)
        return;
    SetString(name, std::string(value));
}

void Dictionary::SetInterface(const char* name, IUnknown* value)
{
    if (auto* i = FindOrCreateTyped<ItemInterface>(name, eDictTypeInterface))
        i->m_pValue = value;
}

void Dictionary::SetPointer(const char* name, void* value)
{
    if (auto* b = FindOrCreateTyped<ItemBasic>(name, eDictTypePointer))
        b->SetPointer(value);
}

// Unlike SetBool, changes an existing bool item only and tells whether it did, which the
// interface's SetBool needs to report a type mismatch.
bool Dictionary::SetBool_(const char* name, bool value)
{
    ItemBasic* b = FindTyped<ItemBasic>(name, eDictTypeBool);
    if (b == nullptr)
        return false;
    b->SetBool(value);
    return true;
}

bool Dictionary::Set(const char* name, const COleVariant& value)
{
    ItemVariant* v = FindTyped<ItemVariant>(name, eDictTypeVariant);
    if (v == nullptr)
        return false;
    // VariantCopy leaves the stored value as it was when the copy fails.
    return SUCCEEDED(VariantCopy(&v->m_varValue, &value));
}

// Returns the former pointer so that the caller can put it back later. For a new name that is
// null, and putting null back keeps the item rather than removing it.
void* Dictionary::PushPointer(const char* name, void* p)
{
    void* old = GetPointer(name);
    SetPointer(name, p);
    return old;
}

void Dictionary::Remove(const char* name)
{
    Item* item = lookup(m_map, name);
    if (item == nullptr)
        return;
    const size_t i = static_cast<size_t>(item->m_nIndex);
    m_map.RemoveKey(name);
    m_order.erase(m_order.begin() + static_cast<std::ptrdiff_t>(i));
    delete item;
    for (size_t k = i; k < m_order.size(); ++k)
        m_order[k].item->m_nIndex = static_cast<int>(k);
}

void Dictionary::Clear()
{
    // Items are deleted through m_order alone; the map holds the same pointers and must not free
    // them again.
    for (Entry& e : m_order)
        delete e.item;
    m_order.clear();
    m_map.RemoveAll();
}

void Dictionary::Copy(const Dictionary& source)
{
    // Without this test Clear would destroy the items about to be copied.
    if (&source == this)
        return;
    Clear();
    m_bClientFlag = source.m_bClientFlag;
    m_order.reserve(source.m_order.size());
    for (const Entry& e : source.m_order) {
        std::unique_ptr<Item> clone(e.item->Clone());
        // Insert numbers the clones from 0 in source order, replacing any position that came along
        // with the copy.
        Insert(e.name.c_str(), clone.get());
        clone.release();
    }
}

// ---- Interface members -----------------------------------------------------------------

template <class I>
HRESULT Dictionary::DictionaryFace<I>::GetParamCount(LONG type, LONG* count)
{
    if (count == nullptr)
        return YM_E_PARAMNOTOPTIONAL;
    *count = this->GetOwner()->GetParamCount(IntToType(type));
    return S_OK;
}

template <class I>
HRESULT Dictionary::DictionaryFace<I>::GetParamName(LONG index, BSTR* name)
{
    if (name == nullptr)
        return S_OK;
    const std::string n = this->GetOwner()->GetParamName(index);
    if (n.empty())
        return YM_E_BADINDEX;
    HVString::CStringToBSTR(n, name);
    return S_OK;
}

template <class I>
HRESULT Dictionary::DictionaryFace<I>::GetParamDescription(const char* name, BSTR* description)
{
    if (description == nullptr)
        return S_OK;
    const Item* item = lookup(this->GetOwner()->m_map, name);
    if (item == nullptr)
        return YM_E_PARAMNOTOPTIONAL;
    HVString::CStringToBSTR(item->m_strDescription, description);
    return S_OK;
}

// A missing name is no error: the type comes back as eDictTypeNone with S_OK.
template <class I>
HRESULT Dictionary::DictionaryFace<I>::GetParamType(const char* name, LONG* type)
{
    if (type == nullptr)
        return S_OK;
    if (name == nullptr)
        return YM_E_PARAMNOTOPTIONAL;
    *type = this->GetOwner()->GetParamType(name);
    return S_OK;
}

template <class I>
HRESULT Dictionary::DictionaryFace<I>::GetInt(const char* name, LONG* value)
{
    if (name == nullptr)
        return YM_E_PARAMNOTOPTIONAL;
    if (value == nullptr)
        return S_OK;
    // Read into a local so that *value keeps its content when the item is missing or not an int.
    int v = 0;
    if (!this->GetOwner()->GetInt(name, v))
        return YM_E_PARAMNOTOPTIONAL;
    *value = v;
    return S_OK;
}

template <class I>
HRESULT Dictionary::DictionaryFace<I>::SetInt(const char* name, LONG value)
{
    if (name == nullptr)
        return YM_E_PARAMNOTOPTIONAL;
    this->GetOwner()->SetInt(name, value);
    return S_OK;
}

template <class I>
HRESULT Dictionary::DictionaryFace<I>::GetDouble(const char* name, double* value)
{
    if (name == nullptr)
        return YM_E_PARAMNOTOPTIONAL;
    if (value == nullptr)
        return S_OK;
    double v = 0;
    if (!this->GetOwner()->GetDouble(name, v))
        return YM_E_PARAMNOTOPTIONAL;
    *value = v;
    return S_OK;
}

template <class I>
HRESULT Dictionary::DictionaryFace<I>::SetDouble(const char* name, double value)
{
    if (name == nullptr)
        return YM_E_PARAMNOTOPTIONAL;
    this->GetOwner()->SetDouble(name, value);
    return S_OK;
}

template <class I>
HRESULT Dictionary::DictionaryFace<I>::GetBool(const char* name, VARIANT_BOOL* value)
{
    if (value == nullptr)
        return S_OK;
    bool v = false;
    if (!this->GetOwner()->GetBool(name, v))
        return YM_E_PARAMNOTOPTIONAL;
    *value = hvToVariantBool(v);
    return S_OK;
}

template <class I>
HRESULT Dictionary::DictionaryFace<I>::SetBool(const char* name, VARIANT_BOOL value)
{
    if (name == nullptr)
        return YM_E_PARAMNOTOPTIONAL;
    Dictionary* d = this->GetOwner();
    // SetBool_ never creates, so a missing item is made first. An item of another type is left
    // alone and reported as an error, which SetInt does not do.
    if (!d->IsIn(name))
        d->SetBool(name, false);
    if (!d->SetBool_(name, hvFromVariantBool(value)))
        return YM_E_PARAMNOTOPTIONAL;
    return S_OK;
}

template <class I>
HRESULT Dictionary::DictionaryFace<I>::Get3State(const char* name, LONG* value)
{
    if (value == nullptr)
        return S_OK;
    *value = this->GetOwner()->Get3State(name);
    return S_OK;
}

template <class I>
HRESULT Dictionary::DictionaryFace<I>::Set3State(const char* name, LONG value)
{
    if (name == nullptr)
        return YM_E_PARAMNOTOPTIONAL;
    this->GetOwner()->Set3State(name, static_cast<QN3State>(value));
    return S_OK;
}

template <class I>
HRESULT Dictionary::DictionaryFace<I>::GetString(const char* name, BSTR* value)
{
    if (name == nullptr)
        return YM_E_PARAMNOTOPTIONAL;
    if (value == nullptr)
        return S_OK;
    Dictionary* d = this->GetOwner();
    // Reading a missing name creates an empty string item, so the call can change the dictionary:
    // IsIn and the counts see the name afterwards.
    if (!d->IsIn(name))
        d->AddItem(name, eDictTypeString, nullptr);
    const ItemString* s = d->FindTyped<ItemString>(name, eDictTypeString);
    if (s == nullptr)
        return YM_E_PARAMNOTOPTIONAL;
    HVString::CStringToBSTR(s->m_strValue, value);
    return S_OK;
}

template <class I>
HRESULT Dictionary::DictionaryFace<I>::SetString(const char* name, const char* value)
{
    if (name == nullptr)
        return YM_E_PARAMNOTOPTIONAL;
    if (value != nullptr)
        this->GetOwner()->SetString(name, value);
    return S_OK;
}

template <class I>
HRESULT Dictionary::DictionaryFace<I>::GetVariant(const char* name, VARIANT* value)
{
    if (name == nullptr)
        return YM_E_PARAMNOTOPTIONAL;
    if (value == nullptr)
        return S_OK;
    const Dictionary* d = this->GetOwner();
    const ItemVariant* v = d->FindTyped<ItemVariant>(name, eDictTypeVariant);
    if (v == nullptr)
        return YM_E_PARAMNOTOPTIONAL;
    // *value is an out parameter: its former content is not cleared.
    VariantInit(value);
    // VariantCopy frees what its destination holds, so the VariantInit above is needed for an
    // uninitialised *value. Success codes are folded into S_OK.
    const HRESULT hr = VariantCopy(value, &v->m_varValue);
    return SUCCEEDED(hr) ? S_OK : hr;
}

template <class I>
HRESULT Dictionary::DictionaryFace<I>::SetVariant(const char* name, const VARIANT* value)
{
    if (name == nullptr)
        return YM_E_PARAMNOTOPTIONAL;
    if (value == nullptr)
        return S_OK;
    Dictionary* d = this->GetOwner();
    if (!d->IsIn(name))
        d->AddItem(name, eDictTypeVariant, nullptr);
    ItemVariant* v = d->FindTyped<ItemVariant>(name, eDictTypeVariant);
    if (v == nullptr)
        return YM_E_PARAMNOTOPTIONAL;
    const HRESULT hr = VariantCopy(&v->m_varValue, value);
    return SUCCEEDED(hr) ? S_OK : hr;
}

template <class I>
HRESULT Dictionary::DictionaryFace<I>::GetInterface(const char* name, IUnknown** value)
{
    if (name == nullptr)
        return YM_E_PARAMNOTOPTIONAL;
    if (value == nullptr)
        return S_OK;
    // A missing item also returns S_OK and leaves *value alone, so the caller has to set it to
    // null beforehand to notice.
    IUnknown* p = nullptr;
    if (this->GetOwner()->GetInterface(name, p))
        *value = p;
    return S_OK;
}

template <class I>
HRESULT Dictionary::DictionaryFace<I>::SetInterface(const char* name, IUnknown* value)
{
    if (name == nullptr)
        return YM_E_PARAMNOTOPTIONAL;
    // A null pointer is ignored, so a stored interface cannot be cleared here;
    // XDictionary_YM::Remove drops the item.
    if (value != nullptr)
        this->GetOwner()->SetInterface(name, value);
    return S_OK;
}

HRESULT Dictionary::XDictionary_YM::IsIn(const char* name, VARIANT_BOOL* present)
{
    if (name == nullptr)
        return YM_E_PARAMNOTOPTIONAL;
    if (present == nullptr)
        return S_OK;
    *present = hvToVariantBool(GetOwner()->IsIn(name));
    return S_OK;
}

HRESULT Dictionary::XDictionary_YM::Remove(const char* name)
{
    if (name == nullptr)
        return YM_E_PARAMNOTOPTIONAL;
    GetOwner()->Remove(name);
    return S_OK;
}

// The member bodies live in this source file, so both interfaces must be instantiated here for
// other sources to link. A third interface needs its own line.
template class Dictionary::DictionaryFace<IDictionary_QN>;
template class Dictionary::DictionaryFace<IDictionary_YM>;

} // namespace YM
