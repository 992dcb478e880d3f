// SPDX-License-Identifier: MIT
#include "conversion.h"

#include <new>
#include <optional>
#include <stdexcept>
#include <utility>

#include "chain_file.h"
#include "coordinate_file.h"
#include "failure.h"
#include "match_pairs.h"
#include "os_files.h"

namespace conversion {

namespace {

bool IsMissing(const std::filesystem::path& name, const char* placeholder) {
    // Compared in the system's own characters (wide on Windows), exactly as typed.
    return name.empty() || name.native() == std::filesystem::path(placeholder).native();
}

// The folder a name is in, as the system would look it up.
std::filesystem::path FolderOf(const std::filesystem::path& name) {
    return name.has_parent_path() ? name.parent_path() : std::filesystem::path(".");
}

// True when two existing names in one folder that differ only in case are one file. A
// case-insensitive file system finds the file under either spelling, and some (FUSE's
// vfat, for one) give each spelling an identity of its own; its folder lists the file
// under one spelling only. A folder that cannot be listed cannot show that they are two.
bool AreCaseVariantsOfOneFile(const std::filesystem::path& target,
                              const std::filesystem::path& source) {
    if (!platform::DifferOnlyInCase(target.filename(), source.filename())) return false;
    const std::optional<platform::FileIdentity> folder = platform::IdentifyFile(FolderOf(target));
    if (!folder || folder != platform::IdentifyFile(FolderOf(source))) return false;
    const std::optional<std::vector<bool>> listed =
        platform::FolderListsNames(FolderOf(target), {target.filename(), source.filename()});
    return !listed || !((*listed)[0] && (*listed)[1]);
}

// True when `target` names an existing file that is also `source`, under any spelling,
// symbolic link or hard link, whatever kind of file it is: a device or a pipe named
// twice is as much one file as a regular one.
bool IsSameFile(const std::filesystem::path& target,
                const std::optional<platform::FileIdentity>& target_identity,
                const std::filesystem::path& source) {
    if (!target_identity) return false;
    const std::optional<platform::FileIdentity> source_identity = platform::IdentifyFile(source);
    if (!source_identity) return false;
    return target_identity == source_identity || AreCaseVariantsOfOneFile(target, source);
}

ConversionOutcome Failure(const FileStatus& status, OutcomeFile file) {
    return {OutcomeKind::FileFailure, status.Message(), file};
}

// The whole run; may throw std::bad_alloc, and every file it opens is closed again when
// it returns or throws, a coordinate file not yet complete removed.
ConversionOutcome Convert(const std::filesystem::path& name1, const std::filesystem::path& name2,
                          const std::filesystem::path& name3,
                          const std::vector<std::string>& symbols) {
    if (IsMissing(name1, kSource1Placeholder) || IsMissing(name2, kSource2Placeholder))
        return {OutcomeKind::SourcesMissing,
                "Es wurde keine oder nicht alle Quelldateien angegeben"};
    if (IsMissing(name3, kTargetPlaceholder))
        return {OutcomeKind::TargetMissing, "Es wurde keine Zieldatei angegeben"};
    // The system would use such a name cut short, which is not the file the user named.
    for (const auto& [name, file] :
         {std::pair{&name1, OutcomeFile::Source1}, std::pair{&name2, OutcomeFile::Source2},
          std::pair{&name3, OutcomeFile::Target}})
        if (platform::HasEmbeddedNul(*name))
            return Failure(FileStatus::Failed(FailureKind::PathNotFound), file);
    // Writing the coordinate file over a chain file would destroy the user's data.
    const std::optional<platform::FileIdentity> target_identity = platform::IdentifyFile(name3);
    if (IsSameFile(name3, target_identity, name1) || IsSameFile(name3, target_identity, name2))
        return {OutcomeKind::TargetIsSource, "Die Zieldatei darf keine der Quelldateien sein",
                OutcomeFile::Target};

    const ReadChainResult chain1 = ReadChain(name1);
    if (!chain1.status.ok()) return Failure(chain1.status, OutcomeFile::Source1);
    const ReadChainResult chain2 = ReadChain(name2);
    if (!chain2.status.ok()) return Failure(chain2.status, OutcomeFile::Source2);

    // The run's memory comes first: running out of it must not cost the target anything.
    const SymbolTable table = FillSymbolTable(symbols);
    const SortedChain sorted1 = BuildSortedChain(chain1.chain, table);
    const SortedChain sorted2 = BuildSortedChain(chain2.chain, table);
    CoordinateFile target;

    if (FileStatus status = target.CreateCoordinateFile(name3); !status.ok())
        return Failure(status, OutcomeFile::Target);
    if (FileStatus status = target.WriteLengthLine(chain1.chain.size()); !status.ok())
        return Failure(status, OutcomeFile::Target);
    if (FileStatus status = target.WriteLengthLine(chain2.chain.size()); !status.ok())
        return Failure(status, OutcomeFile::Target);

    PairRowTemplate row;
    std::size_t row_slot = table.symbols.size();  // no column yet
    FileStatus write_status;
    EmitPairRows(sorted1, sorted2, table,
                 [&](std::size_t slot, Position p1, std::span<const Position> column) {
                     if (slot != row_slot) {
                         row.SetColumn(column);
                         row_slot = slot;
                     }
                     write_status = target.WritePairRow(p1, row);
                     return write_status.ok();
                 });
    if (!write_status.ok()) return Failure(write_status, OutcomeFile::Target);

    if (FileStatus status = target.CloseCoordinateFile(); !status.ok())
        return Failure(status, OutcomeFile::Target);
    return {OutcomeKind::Success, "Umwandlung erfolgreich abgeschlossen"};
}

}  // namespace

ConversionOutcome RunConversion(const std::filesystem::path& name1,
                                const std::filesystem::path& name2,
                                const std::filesystem::path& name3,
                                const std::vector<std::string>& symbols) {
    try {
        return Convert(name1, name2, name3, symbols);
    } catch (const std::bad_alloc&) {
        // Unwinding has closed the files and given back the chains' memory.
    } catch (const std::length_error&) {
        // A string or table asked for more than it can ever hold.
    }
    // Short enough to be held without allocating, so this cannot run out of memory itself.
    return {OutcomeKind::FileFailure, "Out of memory."};
}

}  // namespace conversion
