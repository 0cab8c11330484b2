/*
 * Switches a 16-byte text between three forms: bytes in place, an owned heap copy, or a pointer to
 * text kept elsewhere. Assigning tries the in-place form first and otherwise copies to the heap or
 * a store. The tag in the last byte tells Release whether there is a heap copy to free.
 */
#include "netmodel/NetText.h"

#include "netmodel/NetStore.h"

#include <memory>
#include <utility>

namespace {

std::string_view UpToZero(std::string_view text)
{
    const size_t zero = text.find('\0');
    return zero == std::string_view::npos ? text : text.substr(0, zero);
}

} // namespace

NetText::NetText(NetText&& other) noexcept
{
    // The bytes carry any heap pointer along; zeroing the source leaves it empty, so only one
    // object frees the copy.
    std::memcpy(bytes_, other.bytes_, sizeof bytes_);
    std::memset(other.bytes_, 0, sizeof other.bytes_);
}

NetText& NetText::operator=(const NetText& other)
{
    if (this != &other) {
        // A long text referred to by other becomes a heap copy owned here.
        Assign(other.View());
    }
    return *this;
}

NetText& NetText::operator=(NetText&& other) noexcept
{
    if (this != &other) {
        Release();
        std::memcpy(bytes_, other.bytes_, sizeof bytes_);
        std::memset(other.bytes_, 0, sizeof other.bytes_);
    }
    return *this;
}

bool NetText::AssignInPlace(std::string_view text)
{
    // 15 bytes still fit, the zero tag ending them; 16 do not.
    if (text.size() > kTag) {
        return false;
    }
    // Built aside first: text may be this object's own bytes.
    char made[sizeof bytes_] = {};
    if (!text.empty()) {
        std::memcpy(made, text.data(), text.size());
    }
    Release();
    std::memcpy(bytes_, made, sizeof bytes_);
    return true;
}

void NetText::SetPointer(const char* pointer, char tag)
{
    std::memset(bytes_, 0, sizeof bytes_);
    std::memcpy(bytes_, &pointer, sizeof pointer);
    bytes_[kTag] = tag;
}

void NetText::Assign(std::string_view text)
{
    text = UpToZero(text);
    if (AssignInPlace(text)) {
        return;
    }
    // Copied before Release, since text may lie in the old heap copy; a throwing allocation leaves
    // the old text intact.
    auto copy = std::make_unique<char[]>(text.size() + 1);
    std::memcpy(copy.get(), text.data(), text.size());
    copy[text.size()] = '\0';
    Release();
    SetPointer(copy.release(), kOwned);
}

void NetText::Assign(std::string_view text, NetStore& store)
{
    AssignWhole(UpToZero(text), store);
}

void NetText::Assign(const char* text, NetStore& store)
{
    AssignWhole(text != nullptr ? std::string_view(text) : std::string_view(), store);
}

void NetText::AssignWhole(std::string_view text, NetStore& store)
{
    if (AssignInPlace(text)) {
        return;
    }
    const char* copy = store.Copy(text);
    Release();
    SetPointer(copy, kReferred);
}

void NetText::Refer(const char* text)
{
    if (text == nullptr) {
        text = "";
    }
    // Releasing first would free an owned text that is then referred to.
    if (text == c_str()) {
        return;
    }
    Release();
    SetPointer(text, kReferred);
}

void NetText::Release()
{
    if (bytes_[kTag] == kOwned) {
        delete[] c_str();
    }
    std::memset(bytes_, 0, sizeof bytes_);
}
