#pragma once
// Internal: keeps the library's exceptions inside an interface method, which
// must answer with an HRESULT and never throw across a module boundary.
#include <ymbase/platform/com.h>
#include <ymbase/platform/exception.h>

#include <new>

namespace YM {

// body() when it returns; E_OUTOFMEMORY when memory runs out; failure for
// any other library exception (which is deleted).
template <class F>
HRESULT hvGuarded(HRESULT failure, F&& body) noexcept
{
    try {
        return body();
    } catch (CMemoryException* e) {
        e->Delete();
        return E_OUTOFMEMORY;
    } catch (CException* e) {
        e->Delete();
        return failure;
    } catch (const std::bad_alloc&) {
        return E_OUTOFMEMORY;
    } catch (...) {
        return failure;
    }
}

} // namespace YM
