/*
 * Builds the listing by appending to a single string, so the order of the calls is the order of
 * the output. DumpDbcFile owns that string and lends it to a DumpWriter, which is handed down to
 * the functions for messages, signals and environment variables. The labels carry the tabs that
 * show nesting, while the writer adds the values, quotes and line ends. Null entries of the file
 * are skipped rather than treated as errors.
 */
#include "dbc/DbcDump.h"

#include "quarvel/IDbcEnvironmentVariable.h"
#include "quarvel/IDbcMessage.h"
#include "quarvel/IDbcNode.h"
#include "quarvel/IDbcSignal.h"
#include "quarvel/IDbcValueTable.h"
#include "quarvel/INetConfigDbcFile.h"

#include "netmodel/NetNumberText.h"
#include "util/TextUtil.h"

#include <cstdint>
#include <string_view>

namespace {

// Holds a reference to the caller's string, which must outlive the writer. Line picks the text
// form through the Append overloads, so a new value type needs an overload that matches it without
// ambiguity.
class DumpWriter {
public:
    explicit DumpWriter(std::string& text) : text_(text) {}

    // One line: the label, then the value, then a line feed.
    template <typename Value>
    void Line(std::string_view label, const Value& value)
    {
        text_ += label;
        Append(value);
        text_ += '\n';
    }

    // label, index, "]: ", name.
    void IndexedName(std::string_view label, size_t index, const char* name)
    {
        text_ += label;
        text_ += std::to_string(index);
        text_ += "]: ";
        Append(name);
        text_ += '\n';
    }

    void QuotedLine(std::string_view label, const char* value)
    {
        text_ += label;
        text_ += '"';
        Append(value);
        text_ += "\"\n";
    }

    // Every entry of a value-description list as "\t\t[value]  \"text\"".
    template <typename Source>
    void ValueDescriptions(const Source& source)
    {
        int64_t value = 0;
        // The source ends the loop by refusing an index, so no separate count is read. Values are
        // taken as 64-bit, so one beyond the 32-bit range is printed whole.
        for (size_t i = 0; source.TryGetValueDescriptionValue(i, &value); ++i) {
            text_ += "\t\t[";
            text_ += std::to_string(value);
            text_ += "]  \"";
            Append(source.GetValueDescription(i));
            text_ += "\"\n";
        }
    }

private:
    // Appending a null pointer to a std::string is undefined, so a null text is written as an
    // empty one.
    void Append(const char* value) { text_ += value != nullptr ? value : ""; }
    void Append(std::string_view value) { text_ += value; }
    void Append(const std::string& value) { text_ += value; }
    void Append(int32_t value) { text_ += std::to_string(value); }
    void Append(uint32_t value) { text_ += std::to_string(value); }
    void Append(uint64_t value) { text_ += std::to_string(value); }
    // std::to_string would print a double with six fixed decimals and turn a factor of 0.0000001
    // into 0.000000, so doubles have their own formatter.
    void Append(double value) { text_ += FormatDouble(value); }

    std::string& text_;
};

void DumpSignal(DumpWriter& out, size_t index, const IDbcSignal& signal)
{
    out.IndexedName("\t\tSignal[", index, signal.GetName());
    out.Line("\t\t\tMux signal type: ", signal.GetMultiplexTypeName());
    out.Line("\t\t\tMultiplex value: ", signal.GetMultiplexValue());
    // A plain signal read from DBC text stores a blank as its indicator.
    out.Line("\t\t\tMux indicator: ", TrimmedCopy(signal.GetMultiplexIndicator()));
    // The braces select the uint32_t overload and refuse to compile if the getter ever returns a
    // type that might not fit.
    out.Line("\t\t\tBit length: ", uint32_t{signal.GetBitSize()});
    out.Line("\t\t\tStart bit: ", uint32_t{signal.GetStartBit()});
    out.Line("\t\t\tMin value: ", signal.GetMinimum());
    out.Line("\t\t\tMax value: ", signal.GetMaximum());
    out.Line("\t\t\tFactor: ", signal.GetFactor());
    out.Line("\t\t\tOffset: ", signal.GetOffset());
    out.Line("\t\t\tByte order: ", signal.GetByteOrderName());
    out.Line("\t\t\tExtended value type: ", signal.GetExtendedValueTypeName());
    // The empty literal goes to the const char* overload, so this line is only a heading for the
    // entries that follow.
    out.Line("\t\t\tEncoding: ", "");
    out.ValueDescriptions(signal);
}

void DumpMessage(DumpWriter& out, size_t index, const IDbcMessage& message)
{
    out.IndexedName("Msg[", index, message.GetName());
    out.Line("\tID: ", message.GetCanId());
    out.Line("\tByte length: ", uint32_t{message.GetSize()});
    // A message without a sender gets no sender line at all, unlike texts that are null, which
    // keep their label.
    if (const IDbcNode* sender = message.GetSender()) {
        out.Line("\tSender: ", sender->GetName());
    }
    out.Line("\tSignals:", "");
    for (size_t j = 0; j < message.GetSignalsCount(); ++j) {
        // A null signal is passed over but still uses up its index, so the printed number remains
        // the one GetSignal takes.
        if (const IDbcSignal* signal = message.GetSignal(j)) {
            DumpSignal(out, j, *signal);
        }
    }
}

void DumpEnvironmentVariable(DumpWriter& out, size_t index, const IDbcEnvironmentVariable& variable)
{
    out.IndexedName("Ev[", index, variable.GetName());
    out.Line("\tType: ", variable.GetTypeName());
    out.Line("\tMinimum: ", variable.GetMinimum());
    out.Line("\tMaximum: ", variable.GetMaximum());
    out.QuotedLine("\tUnit: ", variable.GetUnit());
    out.Line("\tInitial value: ", variable.GetInitialValue());
    out.Line("\tId: ", variable.GetId());
    out.Line("\tAccess type: ", variable.GetAccessTypeName());
    // A blank follows each name, the last one too: nodes A and B give "A B ". A null name adds
    // just its blank.
    std::string nodes;
    for (size_t i = 0; i < variable.GetAccessNodesCount(); ++i) {
        const char* node = variable.GetAccessNode(i);
        nodes += node != nullptr ? node : "";
        nodes += ' ';
    }
    out.Line("\tAccess nodes: ", nodes);
    out.Line("\tData size: ", variable.GetDataSize());
    out.QuotedLine("\tDescription text: ", variable.GetComment());
    out.Line("\tValue table: ", "");
    out.ValueDescriptions(variable);
}

} // namespace

std::string DumpDbcFile(const INetConfigDbcFile& file)
{
    std::string text;
    DumpWriter out(text);
    // The printed index is the position in the file, not a running count: if GetNode(1) is null,
    // the listing goes from Node[0] to Node[2].
    for (size_t i = 0; i < file.GetNodesCount(); ++i) {
        if (const IDbcNode* node = file.GetNode(i)) {
            out.IndexedName("Node[", i, node->GetName());
        }
    }
    out.Line("Global value table:", "");
    for (size_t i = 0; i < file.GetValueTablesCount(); ++i) {
        if (const IDbcValueTable* table = file.GetValueTable(i)) {
            // Tables are listed by name alone, and the heading above them appears even when there
            // are none.
            out.Line("\tName: ", table->GetName());
            out.ValueDescriptions(*table);
        }
    }
    for (size_t i = 0; i < file.GetMessagesCount(); ++i) {
        if (const IDbcMessage* message = file.GetMessage(i)) {
            DumpMessage(out, i, *message);
        }
    }
    for (size_t i = 0; i < file.GetEnvironmentVariablesCount(); ++i) {
        if (const IDbcEnvironmentVariable* variable = file.GetEnvironmentVariable(i)) {
            DumpEnvironmentVariable(out, i, *variable);
        }
    }
    return text;
}
