#pragma once
// Checks that a call throws one of the library's heap exceptions.
#include <ymbase/platform/exception.h>

#include <utility>

namespace ymtest {

// Whether f throws a YM::CException pointer of type E. The exception is
// deleted either way; another CException counts as "did not throw E".
template <class E, class F>
bool ThrowsPtr(F&& f)
{
    try {
        try {
            std::forward<F>(f)();
        } catch (E* e) {
            e->Delete();
            return true;
        }
    } catch (YM::CException* e) {
        e->Delete();
    }
    return false;
}

// Whether f throws a YM::CInvalidArgException pointer.
template <class F>
bool ThrowsInvalidArg(F&& f)
{
    return ThrowsPtr<YM::CInvalidArgException>(std::forward<F>(f));
}

} // namespace ymtest
