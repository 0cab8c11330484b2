// The record behind one item of the diagnostic trees. Items keep the index of
// their record (Qt::UserRole, column 0, qulonglong) in one of the main
// window's two record lists; the pointers belong to the library.
#pragma once

class IECU;
class IFunctionalClass;
class IParam;
class IUDSService;
class IVTabValue;

struct TwData {
    IECU* ecu = nullptr;                         // not owned; an ECU item
    IFunctionalClass* functionalClass = nullptr; // not owned; a functional-class item
    IUDSService* service = nullptr;              // not owned; a service item
    IParam* param = nullptr;                     // not owned; a parameter or value-table entry item
    IVTabValue* vtabValue = nullptr;             // not owned; a value-table entry item
};

// The name under which the window's slots take the record.
using twDataPtr_s = TwData;
