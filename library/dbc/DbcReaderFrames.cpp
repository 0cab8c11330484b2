// Statement readers of the communication matrix: BO_, SG_ and BO_TX_BU_.
#include <algorithm>
#include <memory>

#include "dbc/DbcMessage.h"
#include "dbc/DbcNode.h"
#include "dbc/DbcNumbers.h"
#include "dbc/DbcReader.h"
#include "dbc/DbcSignal.h"
#include "dbc/NetConfigDbcFile.h"
#include "util/TextFile.h"
#include "util/TextUtil.h"

using dbc::CharSet;

namespace {

constexpr CharSet kMessageDelimiters(" \t\n\r:");
constexpr CharSet kHeadDelimiters(" \t");
constexpr CharSet kBodyDelimiters(" \t\n\r");
constexpr CharSet kReceiverDelimiters(",");
constexpr CharSet kTransmitterDelimiters(" :;,\t\r\n");
constexpr std::string_view kNoNode = "Vector__XXX";

// Largest payload of a CAN FD frame.
constexpr uint32_t kMaxMessageSize = 64;

// The part of a bracketed pair, such as "(0.1,-40)" or "[0|255]", before and
// after its separator: the first from the second character up to the
// separator, the second from behind it up to the closing bracket.
void SplitPair(std::string_view token, char separator, char close, std::string_view& first,
               std::string_view& second)
{
    const std::string_view inner = token.size() > 1 ? token.substr(1) : std::string_view();
    const size_t split = inner.find(separator);
    if (split == std::string_view::npos) {
        first = inner;
        second = std::string_view();
        return;
    }
    first = inner.substr(0, split);
    std::string_view rest = inner.substr(split + 1);
    const size_t end = rest.find(close);
    second = end == std::string_view::npos ? rest : rest.substr(0, end);
}

// "start|size@orderSign": start bit, bit size, byte-order and sign characters.
// False when the start bit or the bit size is no whole number of 16 bits;
// that field is then 0.
bool ReadSignalLayout(DbcSignal& signal, std::string_view layout)
{
    const size_t bar = layout.find('|');
    const size_t at = layout.find('@');
    const std::string_view startText = layout.substr(0, bar == std::string_view::npos ? at : bar);
    std::string_view sizeText;
    if (bar != std::string_view::npos && (at == std::string_view::npos || at > bar)) {
        sizeText = layout.substr(bar + 1, at == std::string_view::npos ? std::string_view::npos : at - bar - 1);
    }
    uint32_t startBit = 0;
    uint32_t bitSize = 0;
    const bool startOk = dbc::ParseWholeField(startText, 0xFFFF, &startBit);
    const bool sizeOk = dbc::ParseWholeField(sizeText, 0xFFFF, &bitSize);
    signal.SetStartBit(static_cast<uint16_t>(startOk ? startBit : 0));
    signal.SetBitSize(static_cast<uint16_t>(sizeOk ? bitSize : 0));
    const bool hasAt = at != std::string_view::npos;
    signal.SetByteOrderChar(hasAt && at + 1 < layout.size() ? layout[at + 1] : '\0');
    signal.SetValueTypeChar(hasAt && at + 2 < layout.size() ? layout[at + 2] : '\0');
    return startOk && sizeOk;
}

// Converts a number text; on failure the value is 0. True when it converted.
bool ConvertNumber(DbcSignal& signal, DbcSignal::Number which, std::string_view text)
{
    double value = 0.0;
    const bool converted = dbc::ParseReal(text, &value);
    if (!converted) {
        value = 0.0;
    }
    signal.SetNumber(which, value, dbc::GetNumberPrecision(text, value), dbc::HasExponent(text));
    return converted;
}

} // namespace

bool DbcReader::ReadDbcMessage(std::string_view statement)
{
    dbc::SplitByChars(statement, kMessageDelimiters, tokens_);
    // A signal (or any statement) behind the sender, where a line break was lost.
    const size_t nextStatement = FindNextStatement(statement, 5);
    if (nextStatement != std::string_view::npos) {
        statement = CutAtNextStatement(statement, nextStatement);
        dbc::SplitByChars(statement, kMessageDelimiters, tokens_);
    }
    if (tokens_.size() < 5) {
        return Fail(DbcLoadStatus::BadMessage, "Malformed message section. Line(", statement, "\n");
    }
    const uint32_t size = dbc::ParseUnsigned32(tokens_[3]);
    if (size > kMaxMessageSize) {
        return Fail(DbcLoadStatus::BadMessage, "Malformed message section. Line(", statement, "\n");
    }
    dbc::Owned<DbcMessage> owned = file_.NewMessage();
    DbcMessage* message = owned.get();
    message->SetId(dbc::ParseUnsigned32(tokens_[1]));
    message->SetName(std::string(tokens_[2]));
    message->SetSize(static_cast<uint8_t>(size));
    const std::string_view senderName = tokens_[4];
    if (DbcNode* sender = FindNode(senderName)) {
        message->SetSender(sender);
        message->AddTransmitter(sender);
        sender->AddTxMessage(message);
    } else if (!dbc::IsNodeNameToken(senderName)) {
        // No statement could name it again: it is left out.
        LogMissing("Malformed node name: ", senderName, statement);
    } else if (senderName != kNoNode) {
        LogMissing("Missing node definition: ", senderName, statement);
        message->SetUndeclaredSender(std::string(senderName));
    }
    file_.AddMessage(std::move(owned));
    messagesById_.Add(message->GetId(), message);
    return true;
}

bool DbcReader::ReadDbcSignal(std::string_view statement)
{
    const dbc::PointerList<DbcMessage> messages = file_.GetMessageList();
    if (messages.empty()) {
        return Fail(DbcLoadStatus::BadSignal, "Signal section has to be after message section. Line(", statement);
    }
    DbcMessage* message = messages.back();
    // The head ends at the first colon outside quotes (a unit may hold colons).
    const size_t colon = dbc::FindColonOutsideQuotes(statement);
    if (colon == std::string_view::npos || TrimmedView(statement.substr(colon + 1)).empty()) {
        return Fail(DbcLoadStatus::BadSignal, "Malformed signal section. Line(", statement, "\n");
    }
    const std::string_view head = statement.substr(0, colon);
    std::string_view body = statement.substr(colon + 1);

    // From here on the signal is completed as far as the text allows and
    // attached to its message, also when a part of it is malformed.
    dbc::Owned<DbcSignal> owned = file_.NewSignal();
    DbcSignal* signal = owned.get();
    bool result = true;
    auto malformed = [&](std::string_view prefix, std::string_view ending) {
        LogLine(prefix, statement, ending);
        file_.SetStatus(DbcLoadStatus::BadSignal);
        result = false;
    };

    dbc::SplitByChars(head, kHeadDelimiters, tokens_);
    if (tokens_.size() < 2) {
        malformed("Malformed signal section. Line(", "\n");
    } else {
        signal->SetName(std::string(tokens_[1]));
    }
    std::string_view indicator = " ";
    if (tokens_.size() < 3) {
        signal->SetMultiplexType(0);
    } else {
        indicator = tokens_[2];
        if (indicator.front() == 'M') {
            signal->SetMultiplexType(1);
        } else {
            signal->SetMultiplexType(2);
            signal->SetMultiplexValue(dbc::ParseSigned32(indicator.substr(1)));
        }
    }

    dbc::SplitQuoted(body, kBodyDelimiters, tokens_);
    // A second signal (or any statement) on the line, where a line break was
    // lost: it is read as the next line. It stands behind the unit at the
    // earliest and brings tokens of its own: most signals have five tokens.
    const size_t nextStatement =
        tokens_.size() > 5 ? FindNextStatement(statement, 3) : std::string_view::npos;
    if (nextStatement != std::string_view::npos) {
        statement = CutAtNextStatement(statement, nextStatement);
        body = statement.substr(colon + 1);
        dbc::SplitQuoted(body, kBodyDelimiters, tokens_);
    }
    std::string_view factorText;
    std::string_view offsetText;
    std::string_view minimumText;
    std::string_view maximumText;
    std::string unit;
    if (tokens_.size() < 5) {
        malformed("Malformed signal section. Line(", "\n");
    } else {
        // A layout written with a blank before the "@" is taken as one token.
        size_t next = 1;
        bool layoutOk = true;
        if (tokens_[0].find('@') == std::string_view::npos) {
            std::string layout(tokens_[0]);
            layout.append(tokens_[1].data(), tokens_[1].size());
            layoutOk = ReadSignalLayout(*signal, layout);
            next = 2;
        } else {
            layoutOk = ReadSignalLayout(*signal, tokens_[0]);
        }
        if (!layoutOk) {
            malformed("Malformed signal section. Line(", "\n");
        }

        auto token = [&](size_t index) { return index < tokens_.size() ? tokens_[index] : std::string_view(); };
        SplitPair(token(next), ',', ')', factorText, offsetText);
        SplitPair(token(next + 1), '|', ']', minimumText, maximumText);
        const bool factorOk = ConvertNumber(*signal, DbcSignal::Factor, factorText);
        const bool offsetOk = ConvertNumber(*signal, DbcSignal::Offset, offsetText);
        if (!factorOk || !offsetOk) {
            signal->SetNumberValue(DbcSignal::Offset, 0.0);
            malformed("Check Factor or Offset inside signal section. Line(", ".\n");
        }
        const bool minimumOk = ConvertNumber(*signal, DbcSignal::Minimum, minimumText);
        const bool maximumOk = ConvertNumber(*signal, DbcSignal::Maximum, maximumText);
        if (!minimumOk || !maximumOk) {
            signal->SetNumberValue(DbcSignal::Maximum, 0.0);
            malformed("Check Min or Max inside signal section. Line(", ".\n");
        }

        unit = dbc::Unquote(token(next + 2));
        if (!unit.empty()) {
            signal->SetHasEncoding(true);
        }

        // Receivers: every token behind the unit, each split at commas.
        size_t receivers = 0;
        for (size_t i = next + 3; i < tokens_.size(); ++i) {
            receivers += 1 + static_cast<size_t>(std::count(tokens_[i].begin(), tokens_[i].end(), ','));
        }
        signal->ReserveReceivers(receivers);
        for (size_t i = next + 3; i < tokens_.size(); ++i) {
            dbc::SplitByChars(tokens_[i], kReceiverDelimiters, pieces_);
            for (std::string_view name : pieces_) {
                if (DbcNode* node = FindNode(name)) {
                    signal->AddReceiver(node);
                    node->AddRxSignal(signal);
                    // Signals always join the last message, so a node lists it
                    // at most once when only its last entry is compared.
                    node->AddRxMessageOfCurrent(message);
                } else if (!dbc::IsNodeNameToken(name)) {
                    // No statement could name it again: it is left out.
                    LogMissing("Malformed node name: ", name, statement);
                } else if (name != kNoNode) {
                    LogMissing("Missing node definition: ", name, statement);
                    signal->AddUndeclaredReceiver(std::string(name));
                }
            }
        }
    }

    signal->SetStatementTexts(indicator, factorText, offsetText, minimumText, maximumText, unit);
    signal->SetMessage(message);
    NoteSignalName(message, signal->GetNameText());
    message->AddSignal(std::move(owned));
    file_.AddSignal(signal);
    return result;
}

bool DbcReader::ReadDbcMessageTransmitters(std::string_view statement)
{
    dbc::SplitQuoted(statement, kTransmitterDelimiters, tokens_);
    if (tokens_.size() < 3) {
        return Fail(DbcLoadStatus::BadMessageTransmitters, "Check Dbc Message Transmitters. Line(", statement);
    }
    DbcMessage* message = FindMessage(dbc::ParseUnsigned32(tokens_[1]));
    if (!message) {
        // Kept as written, as statements about other missing objects are.
        LogMissing("Missing message definition: ", tokens_[1], statement);
        KeepUnresolved(statement, "BO_TX_BU_", lines_.GetLineCount());
        return true;
    }
    // Every name is kept: also beside a sender that BU_ does not declare or
    // that BO_ leaves out, and the names BU_ does not declare.
    const DbcNode* sender = message->GetSenderNode();
    const std::string_view senderName =
        sender != nullptr ? std::string_view(sender->GetNameText()) : std::string_view(message->GetUndeclaredSender());
    for (size_t i = 2; i < tokens_.size(); ++i) {
        const std::string_view name = tokens_[i];
        if ((!senderName.empty() && name == senderName) || name == kNoNode) {
            continue;
        }
        if (DbcNode* node = FindNode(name)) {
            message->AddTransmitter(node);
        } else if (!dbc::IsNodeNameToken(name)) {
            // No statement could name it again: it is left out.
            LogMissing("Malformed node name: ", name, statement);
        } else {
            LogMissing("Missing node definition: ", name, statement);
            message->AddUndeclaredTransmitter(std::string(name));
        }
    }
    return true;
}
