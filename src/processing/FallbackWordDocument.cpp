/*
 * Wraps a document of ours so that a refusal can move it to another engine, once. Each
 * state-changing member goes through run, which records the call after it succeeds. On the first
 * NativeRefused failure, the fallback document is made, the recorded calls are replayed on it in
 * order, and the failed call is made again. HeaderFooterIndex, ProtectionType and Name read the
 * current document directly and never fall back.
 */
#include "FallbackWordDocument.h"

#include "Failure.h"

FallbackWordDocument::FallbackWordDocument(std::shared_ptr<WordDocument> native, Fallback fallback)
    : m_document(std::move(native))
    , m_fallback(std::move(fallback))
{
}

void FallbackWordDocument::run(const std::function<void(WordDocument&)>& call, bool replayed)
{
    try {
        call(*m_document);
    } catch (const Failure& failure) {
        // Any other failure, and any refusal after the one fallback, reaches the caller unchanged.
        if (failure.number() != Failure::NativeRefused || m_fellBack)
            throw;
        m_fellBack = true;
        m_document = m_fallback(failure);
        // The recorded calls are replayed before the failed call is retried, so the new document
        // first reaches the same state; a failure during replay or retry propagates.
        for (const auto& made : m_made)
            made(*m_document);
        call(*m_document);
    }
    // A call that throws never gets here, so only calls that succeeded are recorded.
    if (replayed)
        m_made.push_back(call);
}

void FallbackWordDocument::SetSeekView(int seekView)
{
    run([seekView](WordDocument& d) { d.SetSeekView(seekView); }, true);
}

void FallbackWordDocument::SelectionWholeStory()
{
    run([](WordDocument& d) { d.SelectionWholeStory(); }, true);
}

void FallbackWordDocument::SelectionDelete()
{
    run([](WordDocument& d) { d.SelectionDelete(); }, true);
}

int FallbackWordDocument::HeaderFooterIndex()
{
    return m_document->HeaderFooterIndex();
}

void FallbackWordDocument::SetKeepPageNumbers(bool keep)
{
    run([keep](WordDocument& d) { d.SetKeepPageNumbers(keep); }, true);
}

void FallbackWordDocument::NextHeaderFooter()
{
    run([](WordDocument& d) { d.NextHeaderFooter(); }, true);
}

void FallbackWordDocument::SetDifferentFirstPageHeaderFooter(bool on)
{
    run([on](WordDocument& d) { d.SetDifferentFirstPageHeaderFooter(on); }, true);
}

int FallbackWordDocument::ProtectionType()
{
    return m_document->ProtectionType();
}

void FallbackWordDocument::Unprotect()
{
    run([](WordDocument& d) { d.Unprotect(); }, true);
}

QString FallbackWordDocument::Name()
{
    return m_document->Name();
}
