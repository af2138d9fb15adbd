// NotifyingPreferenceStore: the inner store's answers, and a call after each of its writes.
#include "engine/prefs/NotifyingPreferenceStore.h"

#include <utility>

namespace engine {

// Hands each call to the store it owns and, once a write, delete or flush has returned, runs the
// callback through landed(). The inner call comes first so that the callback finds the change
// already made. The owned store must not be null, since the calls dereference it.
NotifyingPreferenceStore::NotifyingPreferenceStore(std::unique_ptr<PreferenceStore> inner,
                                                   std::function<void()> written)
    : m_inner(std::move(inner)), m_written(std::move(written)) {}

int NotifyingPreferenceStore::getInt(std::string_view key, int defaultValue) const {
    return m_inner->getInt(key, defaultValue);
}

float NotifyingPreferenceStore::getFloat(std::string_view key, float defaultValue) const {
    return m_inner->getFloat(key, defaultValue);
}

bool NotifyingPreferenceStore::hasKey(std::string_view key) const {
    return m_inner->hasKey(key);
}

PreferenceEntries NotifyingPreferenceStore::entries() const {
    return m_inner->entries();
}

void NotifyingPreferenceStore::setInt(std::string_view key, int value) {
    m_inner->setInt(key, value);
    landed();
}

void NotifyingPreferenceStore::setFloat(std::string_view key, float value) {
    m_inner->setFloat(key, value);
    landed();
}

void NotifyingPreferenceStore::setInts(std::span<const IntWrite> writes) {
    m_inner->setInts(writes);
    // Once for the whole span: three writes give one notification, and so does an empty span.
    landed();
}

void NotifyingPreferenceStore::deleteKey(std::string_view key) {
    m_inner->deleteKey(key);
    // Runs for an absent key too, as deleteKey does not report whether anything was removed.
    landed();
}

void NotifyingPreferenceStore::deleteAll() {
    m_inner->deleteAll();
    landed();
}

void NotifyingPreferenceStore::flush() {
    m_inner->flush();
    landed();
}

void NotifyingPreferenceStore::landed() const {
    // Calling an empty std::function throws std::bad_function_call, so without a callback this
    // does nothing.
    if (m_written) m_written();
}

} // namespace engine
