#pragma once

#include "io/file_io.h"
#include "io/native_file.h"
#include "job/conversion_job.h"

namespace binquelm {

// Each converter opens the input, creates the output, converts, reports on the job's status line
// and closes both files. A text read under a watch (job.watch) creates its output as the watch
// says: at once, only after a clean read, or never. The job is complete when they are called.
// "StdHex" is the hex dump, which the window calls "standart hex".
void BinToStdHex(const ConversionJob& job);
void StdHexToBin(const ConversionJob& job);
void BinToQuelmHex(const ConversionJob& job);
void QuelmHexToBin(const ConversionJob& job);

using Converter = void (*)(const ConversionJob& job);

// The job's input and output: the named files, or the standard streams for "-".
NativeFile OpenJobInput(const ConversionJob& job);
// The job's text input: the started input, if the job has one.
TextInputFile OpenJobTextInput(const ConversionJob& job);
NativeFile CreateJobOutput(const ConversionJob& job, FileKind kind, const FileIdentity& input);

// The converter of a direction, or nullptr for a direction this build cannot convert.
Converter ConverterFor(ConversionDirection direction);

}  // namespace binquelm
