// The clean-up passes over a freshly read element list (and over output copies): drop commands
// without geometry, fold moves into drawings, join and cut polylines. Each takes an optional
// list (null = the file's own m_patterns), so the view can run the same pass on its copies.
#pragma once

#include <cstddef>

#include "model/plot/PlotModel.h"

// Points a PUPD line keeps at most after SplitLongLines; the cut point is in both pieces.
constexpr std::size_t kLongLineCut = 4003;

// Removes every other-command element; of PU lines that follow each other (other commands
// between them count as nothing) keeps only the last.
void RemoveOtherAndRepeatedMoves(CBRHPGLFile& file, PatternList* list = nullptr);
// Appends a drawn line to the drawn line before it when the pens are equal (the junction point
// then stands twice). A PU line, a label or another command ends the run.
void JoinSamePenLines(CBRHPGLFile& file, PatternList* list = nullptr);
// Removes a single-point PU line whose point equals that of the single-point PU line before it.
void RemoveRepeatedStarts(CBRHPGLFile& file, PatternList* list = nullptr);
// A PU line followed by a PD line of the same pen becomes one PUPD line; labels and other
// commands between them are passed over.
void MergeMoveIntoDraw(CBRHPGLFile& file, PatternList* list = nullptr);
// Cuts a PUPD line where it comes back to its first point (one loop per return); the second
// and the last point are never compared. The pieces are kind-54 elements right after it.
void SplitClosedLoops(CBRHPGLFile& file, PatternList* list = nullptr);
// Cuts a PUPD line of more than kLongLineCut points after every kLongLineCut-th point.
void SplitLongLines(CBRHPGLFile& file, PatternList* list = nullptr);
// Makes every piece linked to a line through CBRLine::m_next an element of its own (kind 50,
// the first element's piece number), in chain order right after that line. The linked pieces
// are heap nodes that hang from their line until this pass takes and frees them.
void UnchainLines(CBRHPGLFile& file, PatternList* list = nullptr);
// The same for one element.
void UnchainAt(PatternList& list, PatternIter element);
// Splits each PUPD line into a single-point PU move and a PD line, so each writes as one command.
void SplitPupdLines(CBRHPGLFile& file, PatternList* list = nullptr);
// Removes every line that repeats an earlier one: same command, same pen, same read word and
// the same points in the same order. The first of each kind stays, the list order is kept.
void RemoveDuplicateLines(CBRHPGLFile& file, PatternList* list = nullptr);

// The six clean-up passes that run right after reading, in their order.
void RunLoadCleanupPasses(CBRHPGLFile& file, PatternList* list = nullptr);
