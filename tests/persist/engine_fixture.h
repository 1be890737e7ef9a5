#pragma once
// Small fixtures for the engine tests: an engine storing under a root "R" of
// a new document, and an engine loading a document from text with its root
// pushed.
#include <ymbase/persist/pcex_base.h>
#include <ymbase/platform/exception.h>

#include <string>

namespace ymtest {

inline YM::PC ModePC(int mode)
{
    YM::PC pc;
    pc.m_nMode = mode;
    return pc;
}

struct Storing {
    YM::PC pc = ModePC(1);
    YM::XmlDocumentRef doc = YM::XmlDocument::Create();
    YM::PCExBase x{&pc, doc};
    YM::XmlElement root;

    Storing()
    {
        root = doc->CreateElement("R");
        doc->GetDocumentNode().AppendChild(root);
        x.Push(root);
    }
    // Pops the root and gives the document text.
    std::string Finish()
    {
        x.PopElement(false);
        return doc->GetXml();
    }
};

struct Loading {
    YM::PC pc = ModePC(0);
    YM::XmlDocumentRef doc = YM::XmlDocument::Create();
    YM::PCExBase x{&pc, doc};

    explicit Loading(const std::string& text)
    {
        doc->LoadXml(text);
        x.Push(doc->GetDocumentElement());
    }
};

// The failure code of the CXmlException that f throws, 0 when none.
template <class F>
YM::HRESULT XmlFailure(F&& f)
{
    try {
        f();
    } catch (YM::CXmlException* e) {
        auto owned = YM::AdoptException(e);
        return e->m_hr;
    }
    return 0;
}

} // namespace ymtest
