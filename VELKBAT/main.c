#include "print_report.h"
#include "velk32.h"

int main(void) { return PrintReport(velk32_GetEnvironment, stdout, stderr); }
