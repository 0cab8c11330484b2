// A diagnostic model that fills every field the DiagnoseLib XML carries:
// classes, services with sessions, requests and responses, nested
// parameters, cases, value tables, trouble codes with special data and an
// external document with content. Texts hold '"', '<', '&' and the byte 0xE4.
#pragma once

#include "diag/CDiagnoseLib.h"
#include "diag/CDTC.h"
#include "diag/CECU.h"
#include "diag/CExtDocument.h"
#include "diag/CFunctionalClass.h"
#include "diag/CParam.h"
#include "diag/CUDSFunction.h"
#include "diag/CUDSService.h"

#include <cstring>
#include <memory>
#include <string>

namespace diagtest {

// Builds one fixed, deterministic ECU model in memory, from the leaves upward. FillSampleModel is
// the entry point; it calls SampleService for the populated services, which passes its request to
// FillRequest, and every parameter starts as a SampleParam whose common defaults the caller then
// overrides. Objects are created as unique_ptr and moved into their parent, while the raw pointers
// returned by the Add methods serve for further edits. The parameter layout is recomputed last,
// once the whole tree hangs in the library.
inline std::unique_ptr<CParam> SampleParam(const std::string& name, uint32_t bitLength, int32_t bytePosition,
                                           const std::string& value)
{
    auto param = std::make_unique<CParam>(nullptr, nullptr, name);
    param->bitLength = bitLength;
    param->bytePosition = bytePosition;
    param->bitPosition = 0;
    param->valueStr = value;
    param->semantic = "DATA";
    param->dataType = "A_UINT32";
    param->baseDataType = "A_UINT32";
    param->type = "VALUE";
    param->qualifier = name + "_Q";
    param->dtrefId = "DT_" + name;
    param->unit = "km/h";
    param->byteOrder = 2;
    return param;
}

// Gives the request a parameter tree with plain, keyed, conditional and nested entries. The byte
// positions follow on from each other: SID at byte 0, the 16-bit DID at bytes 1 to 2, the 24-bit
// record at bytes 3 to 5 and Struct from byte 6.
inline void FillRequest(CUDSFunction& request)
{
    request.name = "RQ \"read\" <all> & \xE4";
    request.description = "Request\r\nsecond line";
    request.type = "REQUEST";
    request.qualifier = "RQ_Read";
    request.odxId = "_RQ_1";

    CParam* sid = request.AddParam(SampleParam("SID", 8, 0, "0x22"));
    sid->isVisible = false;
    sid->AddVTabValue(std::make_unique<CVTabValue>("Read", 0x22, 0x22));

    // The value text stays empty while a default is set. That default, 0xF190, lies within the
    // limits 0xF100 to 0xF1FF and equals the VIN table entry, so keep the three in step when
    // changing one.
    CParam* did = request.AddParam(SampleParam("DID", 16, 1, ""));
    did->isKey = true;
    did->dataTypeCode = 3;
    did->displayFormat = 2;
    did->defaultValueStr = "0xF190";
    did->Coding().lowerLimit = 0xF100;
    did->Coding().upperLimit = 0xF1FF;
    did->AddVTabValue(std::make_unique<CVTabValue>("VIN", 0xF190, 0xF190));
    did->AddVTabValue(std::make_unique<CVTabValue>("Serial <&>", 0xF18C, 0xF18D));

    CParam* record = request.AddParam(SampleParam("Data Record", 24, 3, ""));
    record->isConditional = true;
    record->isOptional = true;
    record->bitMask = 0x00FF00FF;
    CParam* first = record->AddCase(SampleParam("VIN", 24, 0, "0"));
    first->arraySizeMin = 1;
    first->arraySizeMax = 17;
    // AddChild returns the new child, so isSigned is set on Char and not on the case that holds
    // it.
    first->AddChild(SampleParam("Char", 8, 0, "65"))->isSigned = true;
    CParam* second = record->AddCase(SampleParam("Serial", 16, 0, "-5"));
    second->isSigned = true;
    second->byteOrder = 1;
    second->displayFormat = 4;
    second->Coding().linearConversion = 1;
    // Neither 0.1 nor the quotient 0.1 / 3.0 has an exact binary form, so a comparison after
    // conversion to text depends on how many digits are written.
    second->Coding().factor = 0.1;
    second->Coding().divisor = 3.0;
    second->Coding().offset = -40.0;
    // Replaces the 0 from SampleParam, so the model also holds a negative bit position.
    second->bitPosition = -1;

    // Struct and Inner have length 0 themselves; only the leaves have bits. Leaf takes bits 0 to 3
    // and Leaf2 bits 4 to 7 of the same byte.
    CParam* structure = request.AddParam(SampleParam("Struct", 0, 6, ""));
    CParam* inner = structure->AddChild(SampleParam("Inner", 0, 0, ""));
    inner->AddChild(SampleParam("Leaf", 4, 0, "3"))->AddVTabValue(std::make_unique<CVTabValue>("", 0, 0xFFFFFFFFu));
    inner->AddChild(SampleParam("Leaf2", 4, 0, "7"))->bitPosition = 4;
    // An empty name still yields derived texts: the qualifier becomes "_Q" and dtrefId becomes
    // "DT_".
    request.AddParam(SampleParam("", 0, 8, ""))->bitPosition = 3;
}

// Each function receives service.get() as its constructor argument. Returning the unique_ptr moves
// only the handle, so the service keeps its address and those pointers stay valid.
inline std::unique_ptr<CUDSService> SampleService(const std::string& name)
{
    auto service = std::make_unique<CUDSService>(name);
    service->longName = name + " long";
    service->description = "Reads & writes \"data\"";
    service->type = "READ-DATA";
    service->qualifier = name + "_Q";
    service->isMandatory = false;
    service->isActive = true;
    service->securityExecLevels = "1,2";
    service->odxIdRef = "_DS_" + name;
    service->allowedSessions = {1, 3};
    FillRequest(*service->AddRequest(std::make_unique<CUDSFunction>(service.get())));
    CUDSFunction* positive = service->AddPositiveResponse(std::make_unique<CUDSFunction>(service.get()));
    positive->name = "PR";
    // 0x62 is the request's 0x22 plus 0x40, the UDS rule for a positive response.
    positive->AddParam(SampleParam("SID", 8, 0, "0x62"));
    CUDSFunction* negative = service->AddNegativeResponse(std::make_unique<CUDSFunction>(service.get()));
    negative->name = "NR";
    // NRC at byte 2 is added before SIDRQ at byte 1, so list order and byte order differ here.
    negative->AddParam(SampleParam("NRC", 8, 2, "0x31"));
    negative->AddParam(SampleParam("SIDRQ", 8, 1, "0x22"));
    // This second negative response has a name but no parameters.
    CUDSFunction* secondNegative = service->AddNegativeResponse(std::make_unique<CUDSFunction>(service.get()));
    secondNegative->name = "NR2";
    return service;
}

// Appends one ECU with every carried field and one external document to
// library, then lays the parameters out as a build would.
inline void FillSampleModel(CDiagnoseLib& library)
{
    auto ecu = std::make_unique<CECU>("Engine \"E\" <1> & \xE4");
    ecu->longName = "Engine control";
    ecu->variantName = "EV_Engine";
    ecu->qualifier = "ENG";
    ecu->isBaseVariant = true;

    // Classes, services and trouble codes stand in the order of a saved
    // document: by name.
    auto access = std::make_unique<CFunctionalClass>("Access");
    // A service with nothing but a name covers the case without requests or responses.
    access->AddService(std::make_unique<CUDSService>("Empty"));
    ecu->AddFunctionalClass(std::move(access));
    auto body = std::make_unique<CFunctionalClass>("Body");
    body->description = "Body & doors";
    body->odxId = "_FC_Body";
    body->qualifier = "FC_Body";
    body->AddService(SampleService("ClearDiagnosticInformation"));
    // Differs from the service before it only in the texts derived from the name; both requests
    // carry the same odxId, "_RQ_1".
    body->AddService(SampleService("ReadDataByIdentifier"));
    ecu->AddFunctionalClass(std::move(body));

    auto bare = std::make_unique<CDTC>();
    bare->name = "DTC_B1";
    // The largest 32-bit value; a reader that parses it into a signed 32-bit type would not keep
    // it.
    bare->troubleCode = 0xFFFFFFFFu;
    bare->level = 255;
    ecu->AddDTC(std::move(bare));
    auto dtc = std::make_unique<CDTC>();
    dtc->name = "DTC_P0100";
    dtc->text = "Mass air flow <circuit>";
    dtc->displayTroubleCode = "P0100";
    dtc->troubleCode = 0x010000;
    dtc->level = 2;
    // Priority goes in before Class, so unlike the trouble codes these entries are not in name
    // order.
    auto sd1 = std::make_unique<CDTCStatusFlag>();
    sd1->name = "Priority";
    sd1->description = "1";
    dtc->AddStatusFlag(std::move(sd1));
    auto sd2 = std::make_unique<CDTCStatusFlag>();
    sd2->name = "Class";
    sd2->description = "A & B";
    dtc->AddStatusFlag(std::move(sd2));
    ecu->AddDTC(std::move(dtc));
    library.AppendEcu(std::move(ecu));

    auto document = std::make_unique<CExtDocument>();
    document->fileName = "job.py";
    document->creationDateTime = "2022-06-01T10:00:00";
    document->changedDateTime = "2022-06-02T11:00:00";
    document->syntax = "PYTHON";
    document->version = "1.0";
    document->usage = "JOB";
    document->id = "not carried";
    document->isJobFile = true;
    // Must stay an array, since sizeof supplies the length: 15 bytes with the terminator, 14
    // without. The zero after "print(1)" would make strlen stop at 8 and lose the remaining six
    // bytes.
    static const char content[] = "print(1)\0\xff\xfe<&>";
    auto bytes = std::make_unique<unsigned char[]>(sizeof content - 1);
    std::memcpy(bytes.get(), content, sizeof content - 1);
    document->SetContent(std::move(bytes), sizeof content - 1);
    library.AppendExtDocument(std::move(document));

    // Has to follow AppendEcu, because the parameters are reachable through the library only after
    // the ECU has been moved into it.
    library.RecomputeParamLayouts();
}

} // namespace diagtest
