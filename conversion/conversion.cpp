#include "conversion.h"

#include <system_error>

#include "chain_file.h"
#include "coordinate_file.h"
#include "failure.h"
#include "match_pairs.h"

namespace conversion {

namespace {

bool IsMissing(const std::filesystem::path& name, const char* placeholder) {
    return name.empty() || name.native() == placeholder;
}

// True when `target` names an existing file that is also `source`, under any spelling,
// symbolic link or hard link.
bool IsSameFile(const std::filesystem::path& target, const std::filesystem::path& source) {
    std::error_code error;
    return std::filesystem::equivalent(target, source, error) && !error;
}

ConversionOutcome Failure(const FileStatus& status) {
    return {OutcomeKind::FileFailure, FailureMessage(status.code)};
}

}  // namespace

ConversionOutcome RunConversion(const std::filesystem::path& name1,
                                const std::filesystem::path& name2,
                                const std::filesystem::path& name3,
                                const std::vector<std::string>& symbols) {
    if (IsMissing(name1, kSource1Placeholder) || IsMissing(name2, kSource2Placeholder))
        return {OutcomeKind::SourcesMissing,
                "Es wurde keine oder nicht alle Quelldateien angegeben"};
    if (IsMissing(name3, kTargetPlaceholder))
        return {OutcomeKind::TargetMissing, "Es wurde keine Zieldatei angegeben"};
    // Writing the coordinate file over a chain file would destroy the user's data.
    if (IsSameFile(name3, name1) || IsSameFile(name3, name2))
        return {OutcomeKind::TargetIsSource, "Die Zieldatei darf keine der Quelldateien sein"};

    const ReadChainResult chain1 = ReadChain(name1);
    if (!chain1.status.ok()) return Failure(chain1.status);
    const ReadChainResult chain2 = ReadChain(name2);
    if (!chain2.status.ok()) return Failure(chain2.status);

    CoordinateFile target;
    if (FileStatus status = target.CreateCoordinateFile(name3); !status.ok())
        return Failure(status);
    if (FileStatus status = target.WriteLengthLine(chain1.chain.size()); !status.ok())
        return Failure(status);
    if (FileStatus status = target.WriteLengthLine(chain2.chain.size()); !status.ok())
        return Failure(status);

    const SymbolTable table = FillSymbolTable(symbols);
    const SortedChain sorted1 = BuildSortedChain(chain1.chain, table);
    const SortedChain sorted2 = BuildSortedChain(chain2.chain, table);
    PairRowTemplate row;
    std::size_t row_slot = table.symbols.size();  // no column yet
    FileStatus write_status;
    EmitPairRows(sorted1, sorted2, table,
                 [&](std::size_t slot, std::uint64_t p1, std::span<const std::uint64_t> column) {
                     if (slot != row_slot) {
                         row.SetColumn(column);
                         row_slot = slot;
                     }
                     write_status = target.WritePairRow(p1, row);
                     return write_status.ok();
                 });
    if (!write_status.ok()) return Failure(write_status);

    if (FileStatus status = target.CloseCoordinateFile(); !status.ok()) return Failure(status);
    return {OutcomeKind::Success, "Umwandlung erfolgreich abgeschlossen"};
}

}  // namespace conversion
