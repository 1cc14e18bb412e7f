// The process entry point: the toolkit creates wxDrovanaApp and runs it.
#include "wxDrovanaApp.h"

wxIMPLEMENT_APP(wxDrovanaApp);
