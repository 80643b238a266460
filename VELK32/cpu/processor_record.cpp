#include "cpu/processor_record.h"

namespace velk {

ProcessorRecordData ProcessorRecord;

}  // namespace velk
