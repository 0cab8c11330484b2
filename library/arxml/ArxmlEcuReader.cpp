/*
 * Fills an ECU from the XML of its communication controller. The controller readers first read the
 * ECU-INSTANCE that holds the controller, which gives name, flags and PDU groups; those for CAN
 * and LIN then add the values of their bus, and by then their log lines can name the ECU. PDU
 * groups are created here, handed to the ECU and then read. Their PDUs are looked up among those
 * the file already lists, so the PDUs must be read before the ECUs. Flags and floats that are
 * missing or not understood leave the ECU's value as it was.
 */
#include "arxml/ArxmlEcuReader.h"

#include "arxml/ArxmlEcu.h"
#include "arxml/ArxmlElementSearch.h"
#include "arxml/ArxmlPdu.h"
#include "arxml/ArxmlPduGroup.h"
#include "arxml/NetConfigArxmlFile.h"
#include "util/NumberParsing.h"
#include "util/TextUtil.h"
#include "xml/NanoXML.h"

#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

using arxml::EcuInstanceOf;
using arxml::FindLevelByLevel;
using arxml::FirstChild;
using arxml::TextOf;

namespace {

// Depth of the searches that collect the targets of group and PDU references.
constexpr int32_t kReferenceDepth = 20;
// Modes of NanoXML::FindAllMatching.
constexpr int kContaining = 0;
// The mode matters where one tag is part of another: I-PDU-GROUP also occurs inside
// CONTAINED-I-PDU-GROUP-REFS.
constexpr int kExact = 1;

// The C-style number of the child's text; false (nothing set) without child.
bool ReadNumberOf(const NanoXML* element, std::string_view tag, uint32_t* value)
{
    // True means only that the child exists: whatever ParseCUnsigned32 makes of its text is
    // stored.
    const NanoXML* child = FirstChild(element, tag);
    if (child == nullptr) {
        return false;
    }
    *value = ParseCUnsigned32(child->GetText());
    return true;
}

// The single-precision number of the child's text; false (nothing set)
// without child or number.
bool ReadFloatOf(const NanoXML* element, std::string_view tag, float* value)
{
    const NanoXML* child = FirstChild(element, tag);
    double number = 0;
    // The null test comes first, so GetText is not reached without a child. The number is parsed
    // as a double and then narrowed to float, which may round it.
    if (child == nullptr || !ParseFloating(child->GetText(), &number)) {
        return false;
    }
    *value = static_cast<float>(number);
    return true;
}

// The flag of the element's text; false (nothing set) without element or
// when the text is neither "true" nor "false".
bool ReadBoolOf(const NanoXML* element, bool* value)
{
    if (element == nullptr) {
        return false;
    }
    bool valid = false;
    // The parsed flag means something only when valid is true, so the caller's variable is written
    // in that case alone.
    const bool flag = StringToBool(element->GetText(), &valid);
    if (valid) {
        *value = flag;
    }
    return valid;
}

// The line of a flag text that is neither "true" nor "false".
void LogUnknownFlag(NetConfigArxmlFile& file, const std::string& text, const char* tag, const ArxmlEcu& ecu)
{
    // The name is the one the ECU has at this moment: a bad flag that stands ahead of SHORT-NAME
    // is logged under the earlier name, which is empty for a new ECU.
    file.AppendLog(StringToBoolError(text) + " Unknown value: " + text + " of " + tag + " tag for ecu: " +
                   ecu.GetName() + ".\r\n");
}

void ReadCanFdRequirements(ArxmlEcu& ecu, const NanoXML* fd)
{
    // The presence of the element is what counts: even an empty one marks the ECU as supporting
    // CAN FD.
    ecu.SetCanFdSupported();
    // The variables are shared by the reads below. A stale number from an earlier read cannot
    // leak, as each setter runs only after its own read has returned true.
    uint32_t count = 0;
    if (ReadNumberOf(fd, "MAX-NUMBER-OF-TIME-QUANTA-PER-BIT", &count)) {
        ecu.SetCanFdMaxNumberOfTimeQuantaPerBit(count);
    }
    if (ReadNumberOf(fd, "MIN-NUMBER-OF-TIME-QUANTA-PER-BIT", &count)) {
        ecu.SetCanFdMinNumberOfTimeQuantaPerBit(count);
    }
    float value = 0;
    if (ReadFloatOf(fd, "MAX-SAMPLE-POINT", &value)) {
        ecu.SetCanFdMaxSamplePoint(value);
    }
    if (ReadFloatOf(fd, "MIN-SAMPLE-POINT", &value)) {
        ecu.SetCanFdMinSamplePoint(value);
    }
    if (ReadFloatOf(fd, "MAX-SYNC-JUMP-WIDTH", &value)) {
        ecu.SetCanFdMaxSyncJumpWidth(value);
    }
    if (ReadFloatOf(fd, "MIN-SYNC-JUMP-WIDTH", &value)) {
        ecu.SetCanFdMinSyncJumpWidth(value);
    }
    if (ReadFloatOf(fd, "MAX-TRCV-DELAY-COMPENSATION-OFFSET", &value)) {
        ecu.SetCanFdMaxTrcvDelayCompensationOffset(value);
    }
    if (ReadFloatOf(fd, "MIN-TRCV-DELAY-COMPENSATION-OFFSET", &value)) {
        ecu.SetCanFdMinTrcvDelayCompensationOffset(value);
    }
    bool flag = false;
    // A missing switch and one with an unknown text are treated alike here: the flag stays as it
    // is and no line is logged.
    if (ReadBoolOf(FirstChild(fd, "TX-BIT-RATE-SWITCH"), &flag)) {
        if (flag) {
            ecu.SetCanFdTxBitRateSwitch();
        } else {
            ecu.SetCanFdNoTxBitRateSwitch();
        }
    }
}

// Reads the same tags as the CAN FD reader, but from the requirements element itself. The FD
// values sit one level deeper, in their own element, and so do not mix with these.
void ReadCanRequirements(ArxmlEcu& ecu, const NanoXML* requirements)
{
    uint32_t count = 0;
    if (ReadNumberOf(requirements, "MAX-NUMBER-OF-TIME-QUANTA-PER-BIT", &count)) {
        ecu.SetCanMaxNumberOfTimeQuantaPerBit(count);
    }
    if (ReadNumberOf(requirements, "MIN-NUMBER-OF-TIME-QUANTA-PER-BIT", &count)) {
        ecu.SetCanMinNumberOfTimeQuantaPerBit(count);
    }
    float value = 0;
    if (ReadFloatOf(requirements, "MAX-SAMPLE-POINT", &value)) {
        ecu.SetCanMaxSamplePoint(value);
    }
    if (ReadFloatOf(requirements, "MIN-SAMPLE-POINT", &value)) {
        ecu.SetCanMinSamplePoint(value);
    }
    if (ReadFloatOf(requirements, "MAX-SYNC-JUMP-WIDTH", &value)) {
        ecu.SetCanMaxSyncJumpWidth(value);
    }
    if (ReadFloatOf(requirements, "MIN-SYNC-JUMP-WIDTH", &value)) {
        ecu.SetCanMinSyncJumpWidth(value);
    }
}

// The LIN master values of the controller; true when it has them.
bool ReadLinMaster(NetConfigArxmlFile& file, ArxmlEcu* ecu, const NanoXML* controller)
{
    static const std::string masterTag = "LIN-MASTER-CONDITIONAL";
    // False can thus mean "no arguments" as well as "no master", so the callers test both pointers
    // again before they read a slave.
    if (ecu == nullptr || controller == nullptr) {
        return false;
    }
    // Done before the search for the master, so that a slave also gets its name and groups, and
    // the log lines of ReadLinSlave can name it.
    if (const NanoXML* instance = EcuInstanceOf(controller)) {
        ReadEcuInstance(file, *ecu, instance);
    }
    const NanoXML* master = FindLevelByLevel(controller, masterTag);
    if (master == nullptr) {
        return false;
    }
    if (const NanoXML* version = FirstChild(master, "PROTOCOL-VERSION")) {
        ecu->SetLinProtocolVersion(version->GetText());
    }
    float value = 0;
    if (ReadFloatOf(master, "TIME-BASE", &value)) {
        ecu->SetLinTimeBase(value);
    }
    if (ReadFloatOf(master, "TIME-BASE-JITTER", &value)) {
        ecu->SetLinTimeBaseJitter(value);
    }
    // True as soon as the master element exists, even when it has none of the three values.
    return true;
}

// The NADs and the product id of a LIN slave controller: the values of its
// LIN-SLAVE-CONDITIONAL, else of the controller itself. A value whose text
// is no number (no digit first) is none, with a line.
void ReadLinSlave(NetConfigArxmlFile& file, ArxmlEcu& ecu, const NanoXML* controller)
{
    static const std::string slaveTag = "LIN-SLAVE-CONDITIONAL";
    // Pairs each value with its tag. A new one needs an entry in the enum, before Count, and a row
    // here.
    static const std::pair<ArxmlLinSlaveIdentity::Value, std::string_view> kValues[] = {
        {ArxmlLinSlaveIdentity::ConfiguredNad, "CONFIGURED-NAD"},
        {ArxmlLinSlaveIdentity::InitialNad, "INITIAL-NAD"},
        {ArxmlLinSlaveIdentity::SupplierId, "SUPPLIER-ID"},
        {ArxmlLinSlaveIdentity::FunctionId, "FUNCTION-ID"},
        {ArxmlLinSlaveIdentity::VariantId, "VARIANT-ID"},
    };
    const NanoXML* slave = FindLevelByLevel(controller, slaveTag);
    if (slave == nullptr) {
        slave = controller;
    }
    for (const auto& [value, tag] : kValues) {
        const NanoXML* child = FirstChild(slave, tag);
        if (child == nullptr) {
            // A missing tag is normal and not logged; Has stays false for that value.
            continue;
        }
        const std::string text = child->GetText();
        // The check is needed because a parsed number carries no sign of failure and would be
        // marked as given. It looks at the first character that is not a blank: " 0x3C" passes
        // with the "0" at index 1, while "-1", "x10" and a blank text, where start is npos, are
        // logged and skipped.
        const size_t start = text.find_first_not_of(" \t\r\n");
        if (start == std::string::npos || text[start] < '0' || text[start] > '9') {
            file.AppendLog("Unknown value: " + text + " of " + std::string(tag) + " tag for ecu: " + ecu.GetName() +
                           ".\r\n");
            continue;
        }
        ecu.LinSlaveIdentity().Set(value, ParseCUnsigned32(text));
    }
}

// The file's PDU read from a PDU element: found by the element, so that PDUs
// of one name in two packages stay apart; by its short name for an element
// the PDU readers did not read. Null when none.
ArxmlPdu* PduOfElement(const NetConfigArxmlFile& file, const NanoXML* element)
{
    if (ArxmlPdu* pdu = file.FindPduOf(element)) {
        return pdu;
    }
    const NanoXML* shortName = FirstChild(element, "SHORT-NAME");
    return shortName != nullptr ? file.FindPdu(shortName->GetText()) : nullptr;
}

// The PDU of each element collected from the references below the list
// element.
void AddReferencedPdus(NetConfigArxmlFile& file, ArxmlPduGroup& group, const NanoXML* list)
{
    // Callers pass the result of FirstChild directly, so a null list simply means that the group
    // has no such list.
    if (list == nullptr) {
        return;
    }
    std::vector<NanoXML*> targets;
    list->FindAllMatching(targets, "SIGNAL-I-PDU", kReferenceDepth, kContaining);
    for (const NanoXML* target : targets) {
        // Several references to one PDU lead to as many AddPdu calls; nothing is filtered here.
        // The lookup gives null for a target that has no PDU in the file.
        group.AddPdu(PduOfElement(file, target));
    }
}

// A group for each collected element with a SHORT-NAME, appended and read.
void ReadGroups(NetConfigArxmlFile& file, ArxmlEcu& ecu, const NanoXML* refs, const char* pattern, int mode)
{
    if (refs == nullptr) {
        return;
    }
    std::vector<NanoXML*> elements;
    refs->FindAllMatching(elements, pattern, kReferenceDepth, mode);
    for (const NanoXML* element : elements) {
        const NanoXML* shortName = FirstChild(element, "SHORT-NAME");
        // A group without a name is dropped without a log line, since neither lookups nor warnings
        // could name it.
        if (shortName == nullptr) {
            continue;
        }
        auto created = std::make_unique<ArxmlPduGroup>();
        // Must come before ReadPduGroup, which takes the name for its warnings from the group and
        // not from the element.
        created->SetName(shortName->GetText());
        // Taken before the move, which leaves created null. The group itself does not move, so the
        // reference stays good after the ECU owns it.
        ArxmlPduGroup& group = *created;
        ecu.AddPduGroup(std::move(created));
        ReadPduGroup(file, group, element);
    }
}

} // namespace

void ReadCanEcu(NetConfigArxmlFile& file, ArxmlEcu* ecu, const NanoXML* controller)
{
    static const std::string wakeUpTag = "WAKE-UP-OVER-CONTROLLER-SUPPORTED";
    static const std::string requirementsTag = "CAN-CONTROLLER-CONFIGURATION-REQUIREMENTS";
    if (ecu == nullptr || controller == nullptr) {
        return;
    }
    // Comes first so that a warning about the wake-up flag below carries the ECU's name.
    if (const NanoXML* instance = EcuInstanceOf(controller)) {
        ReadEcuInstance(file, *ecu, instance);
    }
    if (const NanoXML* wakeUp = FindLevelByLevel(controller, wakeUpTag)) {
        bool flag = false;
        // An unknown text is logged and leaves the flag alone, while a proper "false" clears it;
        // the two cases must stay apart.
        if (!ReadBoolOf(wakeUp, &flag)) {
            LogUnknownFlag(file, wakeUp->GetText(), wakeUpTag.c_str(), *ecu);
        } else if (flag) {
            ecu->SetCanWakeUpOverControllerSupported();
        } else {
            ecu->SetCanWakeUpOverControllerNotSupported();
        }
    }
    const NanoXML* requirements = FindLevelByLevel(controller, requirementsTag);
    // Both the classic and the CAN FD values sit below this element, so without it nothing is left
    // to read.
    if (requirements == nullptr) {
        return;
    }
    if (const NanoXML* fd = FirstChild(requirements, "CAN-CONTROLLER-FD-REQUIREMENTS")) {
        ReadCanFdRequirements(*ecu, fd);
    }
    // Read whether or not there is an FD part; a CAN FD controller has classic limits too.
    ReadCanRequirements(*ecu, requirements);
}

void ReadLinEcuR4(NetConfigArxmlFile& file, ArxmlEcu* ecu, const NanoXML* controller)
{
    // The only place here that marks an ECU as master. ReadLinMaster has already read the
    // ECU-INSTANCE by the time it returns false, so the slave branch adds just the slave's values.
    if (ReadLinMaster(file, ecu, controller)) {
        ecu->SetLinMaster();
    } else if (ecu != nullptr && controller != nullptr) {
        ReadLinSlave(file, *ecu, controller);
    }
}

void ReadLinEcuR3(NetConfigArxmlFile& file, ArxmlEcu* ecu, const NanoXML* controller)
{
    // The result only decides whether to read a slave. When master values exist they are stored,
    // but the ECU is not marked as master.
    if (!ReadLinMaster(file, ecu, controller) && ecu != nullptr && controller != nullptr) {
        ReadLinSlave(file, *ecu, controller);
    }
}

void ReadEthernetEcu(NetConfigArxmlFile& file, ArxmlEcu* ecu, const NanoXML* controller)
{
    if (ecu == nullptr || controller == nullptr) {
        return;
    }
    if (const NanoXML* instance = EcuInstanceOf(controller)) {
        ReadEcuInstance(file, *ecu, instance);
    }
}

void ReadEcuInstance(NetConfigArxmlFile& file, ArxmlEcu& ecu, const NanoXML* instance)
{
    if (instance == nullptr) {
        return;
    }
    // Decides which of the two group lists counts: the COM list from release 4 on, the plain one
    // before.
    const bool release4 = file.GetSchemaVersion().major >= 4;
    for (const NanoXML* child : instance->children) {
        // The text between the elements is a child as well; without this test it would end up as
        // an unknown property in the log.
        if (arxml::IsText(child)) {
            continue;
        }
        const NanoXmlString& tag = child->name;
        if (tag == "SHORT-NAME") {
            ecu.SetName(child->GetText());
        } else if (tag == "LONG-NAME") {
            ecu.SetLongName(child->GetText());
        } else if (tag == "DESC") {
            ecu.SetDescription(child->GetText());
        } else if (tag == "ADMIN-DATA" || tag == "COMM-CONTROLLERS" || tag == "CONNECTORS") {
            // Known children that this reader does not use; they are named so that they do not
            // reach the warning at the end of the chain.
            continue;
        } else if (tag == "ASSOCIATED-I-PDU-GROUP-REFS") {
            // In a release-4 file this list is passed over silently, whereas the COM list in an
            // older file is logged.
            if (!release4) {
                // The whole instance is passed, not the child, because the group readers look up
                // their list by tag themselves.
                ReadPduGroupRefs(file, ecu, instance);
            }
        } else if (tag == "ASSOCIATED-COM-I-PDU-GROUP-REFS") {
            if (release4) {
                ReadComPduGroupRefs(file, ecu, instance);
            } else {
                file.AppendLog(std::string("ASSOCIATED-COM-I-PDU-GROUP-REFS arxml tag should be for autosar major "
                                           "version >= 4. Ecu: ") +
                               ecu.GetName() + ".\r\n");
            }
        } else if (tag == "DIAGNOSTIC-ADDRESS") {
            ecu.SetDiagnosticAddress(arxml::ParseUnsigned32(child->GetText()));
        } else if (tag == "SLEEP-MODE-SUPPORTED" || tag == "WAKE-UP-OVER-BUS-SUPPORTED") {
            // One branch serves both flags, since they share the parsing and the warning; sleep
            // picks the setter at the end.
            const bool sleep = tag == "SLEEP-MODE-SUPPORTED";
            bool flag = false;
            if (!ReadBoolOf(child, &flag)) {
                LogUnknownFlag(file, child->GetText(), tag.c_str(), ecu);
            } else if (sleep) {
                flag ? ecu.SetSleepModeSupported() : ecu.SetSleepModeNotSupported();
            } else {
                flag ? ecu.SetWakeUpOverBusSupported() : ecu.SetWakeUpOverBusNotSupported();
            }
        } else {
            file.AppendLog("Unknown property: " + tag + " of ecu: " + ecu.GetName() + ".\r\n");
        }
    }
}

void ReadComPduGroupRefs(NetConfigArxmlFile& file, ArxmlEcu& ecu, const NanoXML* instance)
{
    ReadGroups(file, ecu, FirstChild(instance, "ASSOCIATED-COM-I-PDU-GROUP-REFS"), "I-SIGNAL-I-PDU-GROUP",
               kContaining);
}

void ReadPduGroupRefs(NetConfigArxmlFile& file, ArxmlEcu& ecu, const NanoXML* instance)
{
    // Exact, because other tags contain this text, among them the I-PDU-GROUP-REF elements that
    // lead to the groups.
    ReadGroups(file, ecu, FirstChild(instance, "ASSOCIATED-I-PDU-GROUP-REFS"), "I-PDU-GROUP", kExact);
}

void ReadPduGroup(NetConfigArxmlFile& file, ArxmlPduGroup& group, const NanoXML* element)
{
    if (element == nullptr) {
        return;
    }
    const std::string name = group.GetName();
    // A missing direction and an unknown one are both logged, with different lines, and leave the
    // group's direction as it was.
    if (const NanoXML* direction = FirstChild(element, "COMMUNICATION-DIRECTION")) {
        const std::string text = direction->GetText();
        if (text == "OUT") {
            group.SetCommunicationDirection(ArxmlCommunicationDirection::Out);
        } else if (text == "IN") {
            group.SetCommunicationDirection(ArxmlCommunicationDirection::In);
        } else {
            file.AppendLog("Unknown communication direction: " + text + " for pdu group: " + name + ".\r\n");
        }
    } else {
        file.AppendLog("Communication direction not defined for pdu group: " + name + ".\r\n");
    }
    // Unlike the direction, the mode may be missing without a warning.
    if (const NanoXML* mode = FirstChild(element, "COMMUNICATION-MODE")) {
        const std::string text = mode->GetText();
        if (text == "Normal") {
            group.SetCommunicationMode(ArxmlCommunicationMode::Normal);
        } else if (text == "Measurement") {
            group.SetCommunicationMode(ArxmlCommunicationMode::Measurement);
        } else {
            file.AppendLog("Unknown communication mode: " + text + " for pdu group: " + name + ".\r\n");
        }
    }
    // No mode: the schema leaves it out where there is nothing to say.
    if (file.GetSchemaVersion().major < 4) {
        ReadPduGroupPdusR3(file, group, element);
    } else {
        ReadPduGroupPdusR4(file, group, element);
    }
}

void ReadPduGroupPdusR4(NetConfigArxmlFile& file, ArxmlPduGroup& group, const NanoXML* element)
{
    const NanoXML* pdus = FirstChild(element, "I-SIGNAL-I-PDUS");
    if (pdus == nullptr) {
        return;
    }
    // Two levels are walked: each entry of the list is a wrapper, and the reference to the PDU is
    // among the wrapper's children.
    for (const NanoXML* entry : pdus->children) {
        for (const NanoXML* child : entry->children) {
            // The test is on the element where the link ends, not on the child, whose own tag
            // differs, as with I-SIGNAL-I-PDU-REF. Targets of another kind are passed over.
            const NanoXML* end = child->GetLinkEnd();
            if (end->name != "I-SIGNAL-I-PDU") {
                continue;
            }
            group.AddPdu(PduOfElement(file, end));
            // One entry stands for one PDU, so the search goes on with the next entry after the
            // first hit.
            break;
        }
    }
}

void ReadPduGroupPdusR3(NetConfigArxmlFile& file, ArxmlPduGroup& group, const NanoXML* element)
{
    // Either list may be missing; AddReferencedPdus then adds nothing and the other list still
    // counts.
    AddReferencedPdus(file, group, FirstChild(element, "I-PDU-REFS"));
    AddReferencedPdus(file, group, FirstChild(element, "CONTAINED-I-PDU-GROUP-REFS"));
}
