// Statement readers of attributes: BA_DEF_, BA_DEF_REL_, BA_DEF_DEF_,
// BA_DEF_DEF_REL_, BA_ and BA_REL_.
#include <string>

#include <memory>

#include "dbc/DbcAttribute.h"
#include "dbc/DbcAttributeDefinition.h"
#include "dbc/DbcEnvironmentVariable.h"
#include "dbc/DbcMessage.h"
#include "dbc/DbcNode.h"
#include "dbc/DbcNumbers.h"
#include "dbc/DbcReader.h"
#include "dbc/DbcSignal.h"
#include "dbc/NetConfigDbcFile.h"
#include "util/LogExcerpt.h"
#include "util/TextFile.h"

using dbc::CharSet;

namespace {

// The comma is a delimiter only in definitions, where it separates the values of an enumeration.
// In the default and value sets it is left out, so an unquoted comma stays inside its token. The
// semicolon is in all three sets, so the end of a statement adds nothing to the token counts
// tested below.
constexpr CharSet kDefinitionDelimiters(" \t\r\n;,");
constexpr CharSet kDefaultDelimiters(" ;\r\n\t");
constexpr CharSet kValueDelimiters(" ;\t\r\n");

// Value-type code of a keyword; -2 for a word that is none.
int32_t ValueTypeFromKeyword(std::string_view keyword)
{
    // Tries the keyword of each code from 0 to 4, so reading relies on the same table that turns
    // codes into keywords. The result for no match is -2 and not -1, because
    // AddAttributeDefinition takes -1 as the order to keep the keyword as written.
    for (int32_t code = 0; code <= 4; ++code) {
        if (keyword == DbcAttributeDefinition::ValueTypeToKeyword(code)) {
            return code;
        }
    }
    return -2;
}

} // namespace

// Finds where the name stands, derives the position of the value type from it, checks that enough
// tokens follow and leaves the storing to AddAttributeDefinition, which reads the same tokens_.
bool DbcReader::ReadDbcAttributeDefinition(std::string_view statement)
{
    dbc::SplitQuoted(statement, kDefinitionDelimiters, tokens_);
    // A statement this short is passed over without a log entry or a status, and reading goes on.
    if (tokens_.size() < 3) {
        return true;
    }
    // Without an object keyword the type stays 0 and the name is token 1. With one, everything
    // moves up by one: BA_DEF_ BO_ "Cycle" INT 0 1000; has the name at 2, the value type at 3 and
    // the two values at 4 and 5.
    int32_t objectType = 0;
    size_t nameIndex = 1;
    const std::string_view objectKeyword = tokens_[1];
    if (objectKeyword == "BO_" || objectKeyword == "BU_" || objectKeyword == "SG_" || objectKeyword == "EV_") {
        objectType = DbcAttributeDefinition::ObjectTypeFromKeyword(objectKeyword);
        nameIndex = 2;
    }
    const size_t typeIndex = nameIndex + 1;
    // Here -2 covers two cases, a word that is no value type and a token that is not there. The
    // test against count further down tells them apart: the first is kept as written, the second
    // fails.
    const int32_t valueType = typeIndex < tokens_.size() ? ValueTypeFromKeyword(tokens_[typeIndex]) : -2;
    const size_t count = tokens_.size();
    // Token counts are counted from 1 there: the type is token typeIndex + 1.
    const size_t k = typeIndex + 1;
    bool countOk = false;
    // Types 0 to 2 need two values behind the type. In the BO_ example k is 4, so at least 6
    // tokens are required, which is what it has. Type 3 needs no value.
    switch (valueType) {
    case 0:
    case 1:
    case 2: countOk = count >= k + 2; break;
    case 3: countOk = count >= k; break;
    case 4: countOk = count > 3; break;
    default: break;
    }
    if (valueType == -2 && typeIndex < count) {
        return KeepUnknownValueType(statement, nameIndex, objectType);
    }
    if (!countOk) {
        return Fail(DbcLoadStatus::BadAttributeDefinition, "Check Dbc Attribute Definition. Line(", statement);
    }
    AddAttributeDefinition(nameIndex, objectType, valueType);
    return true;
}

bool DbcReader::ReadDbcRelationAttributeDefinition(std::string_view statement)
{
    dbc::SplitQuoted(statement, kDefinitionDelimiters, tokens_);
    const char* const message = "Check Dbc Attribute Definition Rel. Line(";
    // Four tokens are the least that holds relation, name and value type, so tokens_[3] can be
    // read below without another bounds check.
    if (tokens_.size() < 4) {
        return Fail(DbcLoadStatus::BadRelationAttributeDefinition, message, statement);
    }
    const std::string_view relation = tokens_[1];
    if (relation != "BU_BO_REL_" && relation != "BU_SG_REL_" && relation != "BU_EV_REL_") {
        return Fail(DbcLoadStatus::BadRelationAttributeDefinition, message, statement);
    }
    const int32_t valueType = ValueTypeFromKeyword(tokens_[3]);
    const size_t count = tokens_.size();
    if (valueType == -2) {
        return KeepUnknownValueType(statement, 2, DbcAttributeDefinition::ObjectTypeFromKeyword(relation));
    }
    bool countOk = false;
    // The relation keyword is mandatory, so the positions are fixed and the counts can be exact:
    // BA_DEF_REL_ BU_BO_REL_ "Delay" INT 0 10; gives 6 tokens. A surplus token makes types 0 to 3
    // malformed, while type 4 takes one value or more.
    switch (valueType) {
    case 0:
    case 1:
    case 2: countOk = count == 6; break;
    case 3: countOk = count == 4; break;
    case 4: countOk = count > 4; break;
    default: break;
    }
    if (!countOk) {
        return Fail(DbcLoadStatus::BadRelationAttributeDefinition, message, statement);
    }
    AddAttributeDefinition(2, DbcAttributeDefinition::ObjectTypeFromKeyword(relation), valueType);
    return true;
}

// Used by both definition readers. It works on the tokens_ that the caller has just split, so
// nothing may split into tokens_ before this call.
bool DbcReader::KeepUnknownValueType(std::string_view statement, size_t nameIndex, int32_t objectType)
{
    // Tools write types such as BOOL: the definition is kept with its keyword
    // and its values as written, so its attribute values can be read.
    LogLine("Not supported DBC attribute value type, check this line: Line(", statement);
    AddAttributeDefinition(nameIndex, objectType, -1);
    return true;
}

// Expects tokens_ to hold the caller's statement with its count already checked: types 0 to 2 read
// two tokens behind the type, and -1 reads the type token itself, without testing the size here.
void DbcReader::AddAttributeDefinition(size_t nameIndex, int32_t objectType, int32_t valueType)
{
    auto owned = std::make_unique<DbcAttributeDefinition>();
    DbcAttributeDefinition* definition = owned.get();
    definition->SetName(dbc::Unquote(tokens_[nameIndex]));
    definition->SetObjectType(objectType);
    definition->SetValueType(valueType);
    const size_t typeIndex = nameIndex + 1;
    // The two values are stored as text, not parsed, so they keep their spelling in the file.
    if (valueType >= 0 && valueType <= 2) {
        definition->AddDefinitionValue(std::string(tokens_[typeIndex + 1]));
        definition->AddDefinitionValue(std::string(tokens_[typeIndex + 2]));
    } else if (valueType == 4) {
        for (size_t i = typeIndex + 1; i < tokens_.size(); ++i) {
            definition->AddDefinitionValue(dbc::Unquote(tokens_[i]));
        }
    } else if (valueType < 0) {
        // Values of an unknown type are not unquoted, unlike those of type 4, because they are to
        // be kept exactly as written.
        definition->SetValueTypeKeyword(std::string(tokens_[typeIndex]));
        for (size_t i = typeIndex + 1; i < tokens_.size(); ++i) {
            definition->AddDefinitionValue(std::string(tokens_[i]));
        }
    }
    file_.AddAttributeDefinition(std::move(owned));
    // With a repeated name emplace leaves the first entry in place, so look-ups keep finding the
    // first definition although the file receives both. The keys are string views, so the name
    // text of an indexed definition must stay unchanged as long as the index is used.
    definitionsByName_.emplace(definition->GetNameText(), definition);
}

// Handles both default statements. The relation flag only selects the status and the log text; the
// definition is looked up by name alone in the one index, so it must stand earlier in the file.
bool DbcReader::ReadDbcAttributeDefault(std::string_view statement, bool relation)
{
    dbc::SplitQuoted(statement, kDefaultDelimiters, tokens_);
    // Exactly keyword, name and value, as in BA_DEF_DEF_ "Cycle" 100; and an empty or a surplus
    // field is malformed.
    if (tokens_.size() != 3) {
        return relation ? Fail(DbcLoadStatus::BadRelationAttributeDefault,
                               "Check Dbc Attribute Default Value Rel. Line(", statement)
                        : Fail(DbcLoadStatus::BadAttributeDefault, "Check Dbc Attribute Default Value. Line(",
                               statement);
    }
    const std::string name = dbc::Unquote(tokens_[1]);
    DbcAttributeDefinition* definition = FindDefinition(name);
    if (!definition) {
        LogMissing("Missing attribute definition: ", name, statement);
        return true;
    }
    definition->SetDefaultValue(dbc::Unquote(tokens_[2]));
    return true;
}

// Token 2 decides the form: an object keyword names the owner and the value comes last, anything
// else is itself the value of an attribute of the file. BA_ "Cycle" BO_ 100 50; has 5 tokens, with
// the identifier at 3 and the value at 4.
bool DbcReader::ReadDbcAttributeValue(std::string_view statement)
{
    dbc::SplitQuoted(statement, kValueDelimiters, tokens_);
    const char* const malformed = "Check Dbc Attribute. Line(";
    if (tokens_.size() < 3) {
        return Fail(DbcLoadStatus::BadAttribute, malformed, statement);
    }
    // An object keyword needs exactly the tokens of its form.
    const std::string_view object = tokens_[2];
    const size_t count = tokens_.size();
    int32_t objectType = 0;
    if (object == "BU_" || object == "BO_" || object == "EV_") {
        objectType = DbcAttributeDefinition::ObjectTypeFromKeyword(object);
        if (count != 5) {
            return Fail(DbcLoadStatus::BadAttribute, malformed, statement);
        }
    } else if (object == "SG_") {
        // Matches case 3 of the switch below. A signal needs one token more than the other
        // objects, because it is named by message identifier and signal name.
        objectType = 3;
        if (count != 6) {
            return Fail(DbcLoadStatus::BadAttribute, malformed, statement);
        }
    }
    // A value of an attribute or for an object that the file lacks is kept as written.
    const std::string_view name = dbc::UnquoteInto(nameBuffer_, tokens_[1]);
    DbcAttributeDefinition* definition = FindDefinition(name);
    if (!definition) {
        LogMissing("Missing attribute definition: ", name, statement);
        KeepUnresolved(statement, "BA_", lines_.GetLineCount());
        return true;
    }
    // Generic over the owner, so file, node, message, signal and environment variable share one
    // path. The definition is known to exist by now; only the owner may still be null.
    auto attach = [&](auto* owner, std::string_view missing, std::string_view ownerName, std::string_view value) {
        if (!owner) {
            LogMissing(missing, ownerName, statement);
            KeepUnresolved(statement, "BA_", lines_.GetLineCount());
            return;
        }
        dbc::Owned<DbcAttribute> attribute = file_.NewAttribute();
        // Name and value are unquoted into two different buffers because both views must be valid
        // in this call.
        attribute->SetNameAndValue(name, dbc::UnquoteInto(valueBuffer_, value));
        attribute->SetDefinition(definition);
        owner->AddAttribute(std::move(attribute));
    };
    const dbc::Tokens& t = tokens_;
    // The case numbers have to agree with ObjectTypeFromKeyword: 1 for BU_, 2 for BO_ and 4 for
    // EV_. The count checks above guarantee that the tokens read in each case exist.
    switch (objectType) {
    case 1: attach(FindNode(t[3]), "Missing node definition: ", t[3], t[4]); break;
    case 2: attach(FindMessage(dbc::ParseUnsigned32(t[3])), "Missing message definition: ", t[3], t[4]); break;
    case 3: attach(FindSignal(dbc::ParseUnsigned32(t[3]), t[4]), "Missing signal definition: ", t[4], t[5]); break;
    case 4: attach(FindEnvironmentVariable(t[3]), "Missing environment variable definition: ", t[3], t[4]); break;
    // The owner is the file itself and never null, so the texts for a missing owner stay empty.
    default: attach(&file_, "", "", t[2]); break;
    }
    return true;
}

bool DbcReader::ReadDbcRelationAttributeValue(std::string_view statement)
{
    dbc::SplitQuoted(statement, kValueDelimiters, tokens_);
    const size_t count = tokens_.size();
    // A short statement gets an empty relation, which matches no form and so ends in the failure
    // below.
    const std::string_view relation = count > 2 ? tokens_[2] : std::string_view();
    const bool txMessage = count == 6 && relation == "BU_BO_REL_";
    const bool environmentVariable = count == 6 && relation == "BU_EV_REL_";
    // BA_REL_ "Delay" BU_SG_REL_ Node1 SG_ 100 Speed 5; has 8 tokens: node at 3, identifier at 5,
    // signal at 6 and value at 7. The count is tested first, which keeps the access to tokens_[4]
    // in range.
    const bool rxSignal = count == 8 && relation == "BU_SG_REL_" && tokens_[4] == "SG_";
    if (!txMessage && !environmentVariable && !rxSignal) {
        return Fail(DbcLoadStatus::BadRelationAttribute, "Check Dbc Attribute Rel. Line(", statement);
    }
    std::string name = dbc::Unquote(tokens_[1]);
    DbcAttributeDefinition* definition = FindDefinition(name);
    if (!definition) {
        LogMissing("Missing attribute definition: ", name, statement);
        return true;
    }
    const std::string_view nodeName = tokens_[3];
    // A missing node is not reported at once: the target is looked up as well, so that one log
    // line can name both. Until then node may be null, and attach may be called only after testing
    // it.
    DbcNode* node = FindNode(nodeName);
    // The node owns the value; its target lists it.
    auto attach = [&](auto owned, auto* target) -> DbcAttribute* {
        // The plain pointer is taken before the ownership moves to the node, since the value is
        // still linked and filled in afterwards.
        auto* value = owned.get();
        value->SetNodeName(std::string(nodeName));
        node->AddAttribute(std::move(owned));
        value->LinkTarget(target);
        return value;
    };
    DbcAttribute* attribute = nullptr;
    std::string missingTarget;
    if (txMessage) {
        const uint32_t id = dbc::ParseUnsigned32(tokens_[4]);
        DbcMessage* message = FindMessage(id);
        if (!message) {
            missingTarget = "message: " + std::to_string(id);
        } else if (node) {
            auto value = std::make_unique<DbcNodeTxMsgRelAttribute>();
            value->SetMessageId(id);
            attribute = attach(std::move(value), message);
        }
    } else if (environmentVariable) {
        DbcEnvironmentVariable* variable = FindEnvironmentVariable(tokens_[4]);
        if (!variable) {
            missingTarget = "environment variable: " + LogQuote(tokens_[4]);
        } else if (node) {
            auto value = std::make_unique<DbcNodeEnvVarRelAttribute>();
            value->SetEnvironmentVariableName(std::string(tokens_[4]));
            attribute = attach(std::move(value), variable);
        }
    } else {
        const uint32_t id = dbc::ParseUnsigned32(tokens_[5]);
        DbcSignal* signal = FindSignal(id, tokens_[6]);
        if (!signal) {
            missingTarget = "signal: " + LogQuote(tokens_[6]);
        } else if (node) {
            auto value = std::make_unique<DbcNodeRxSigRelAttribute>();
            value->SetMessageId(id);
            value->SetSignalName(std::string(tokens_[6]));
            attribute = attach(std::move(value), signal);
        }
    }
    // Set only when both node and target were found. In all three forms the value is the last
    // token, hence count - 1.
    if (attribute) {
        attribute->SetNameAndValue(name, dbc::Unquote(tokens_[count - 1]));
        attribute->SetDefinition(definition);
        return true;
    }
    std::string prefix;
    if (!node) {
        prefix = "Missing node: " + LogQuote(nodeName);
    }
    if (!missingTarget.empty()) {
        // Joins the parts into one sentence. With only message 100 missing the prefix becomes
        // "Missing message: 100 definition. Line("; with the node missing too, the message follows
        // the node after " and ".
        prefix += prefix.empty() ? "Missing " : " and ";
        prefix += missingTarget;
    }
    prefix += " definition. Line(";
    LogLine(prefix, statement);
    // LogMissing sets the status by itself; this message goes through LogLine, so the status is
    // set here separately.
    SetUnresolved();
    return true;
}
