#include "arxml/ArxmlPduReaderR3.h"

// Release-3 files are read as files without PDUs: their readers are not part
// of this build yet.
void ReadPdusR3(NetConfigArxmlFile&, const NanoXML*) {}

void ReadPduTimingAndSignalsR3(NetConfigArxmlFile&, ArxmlPdu&, const NanoXML*) {}
