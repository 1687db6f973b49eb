// Plain whole-list forms of the passes whose library form is indexed: every question walks the
// list again, every repeat scan runs in full. Slow on purpose; the comparison tests hold the
// fast passes to these results element for element on small models.
#pragma once

#include <cstddef>

#include "model/passes/PassPieces.h"
#include "model/plot/PlotModel.h"

namespace oracle {

void SplitClosedLoops(PatternList& list);
void SplitLongLines(PatternList& list);
void RemoveDuplicateLines(PatternList& list);

void ProcessOpenLines(CBRHPGLFile& file, PatternList& list, const PassLimits& limits);
void SetEndJoins(CBRHPGLFile& file, PatternList& list, const PassLimits& limits);
void ReleaseDanglingEnds(PatternList& list);
void ReleaseBridges(PatternList& list);
void ChainSegments(CBRHPGLFile& file, PatternList& list, ChainTable& table, std::size_t count);
void DropNestedPieces(PatternList& list, ChainTable& table, std::size_t count, const PassLimits& limits);
void ClassifyPieces(CBRHPGLFile& file, PatternList& list, ChainTable& table, std::size_t count,
                    const PassLimits& limits);

// The whole load chain of the stage, as RunLoadPasses runs it; table and count are left for
// the caller to compare.
void RunLoadPasses(CBRHPGLFile& file, PatternList& list, const PassLimits& limits, ChainTable& table,
                   std::size_t& count);

}  // namespace oracle
