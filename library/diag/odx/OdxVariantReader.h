// Reads the BASE-VARIANTs and ECU-VARIANTs of the ODX documents of one build
// into ECUs in two passes, so that a bound of the build never takes a
// variant's own services while another variant keeps those it inherits.
// The first pass reads, variant by variant, the names and the services each
// variant defines itself; the second gives each variant, in the same order,
// the services it inherits (all of them, or none once the budget is
// stopped) and completes its functional classes ("Others" last), notes and
// DTCs.
#pragma once

#include <memory>
#include <vector>

class CECU;
class NanoXML;
struct OdxReadContext;

class OdxVariantReader {
public:
    OdxVariantReader();
    ~OdxVariantReader();
    OdxVariantReader(const OdxVariantReader&) = delete;
    OdxVariantReader& operator=(const OdxVariantReader&) = delete;

    // The first pass for one variant of the document that context reads
    // (null: only the ECU's short name is completed in the second); the ECU
    // and the context must live until Complete.
    void ReadOwnServices(CECU& ecu, const NanoXML* variant, OdxReadContext& context);
    // The second pass for every variant given to ReadOwnServices, in that
    // order. Each variant's notes go to its context's notes in the order in
    // which reading its services one after the other writes them.
    void Complete();

private:
    struct Slot;
    struct Variant;
    void Inherit(Variant& variant);
    static void Finish(Variant& variant);

    std::vector<std::unique_ptr<Variant>> variants_;
};
