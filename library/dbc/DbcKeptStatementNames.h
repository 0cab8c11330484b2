// The tokens of a kept statement that name a message by its identifier and
// signals of it by their names, so that the edit operations can carry a new
// identifier or name into the statement and leave every other byte of it.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

struct DbcKeptStatement;

namespace dbc {

struct KeptStatementNames {
    // Views of the statement's text; empty where the statement names none.
    std::string_view messageId;
    std::array<std::string_view, 2> signalNames{};

    bool NamesMessage(uint32_t id) const;
    bool NamesSignal(uint32_t id, std::string_view name) const;
};

// The names in SG_MUL_VAL_ (message, multiplexed signal, switch) and
// SIG_TYPE_REF_ (message, signal), and in the statements kept because what
// they name was not found: CM_ BO_ and CM_ SG_, VAL_ of a signal, BA_ of a
// message or a signal, BO_TX_BU_. Every other statement names none.
KeptStatementNames NamesOf(const DbcKeptStatement& statement);

} // namespace dbc
