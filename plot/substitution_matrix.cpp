// SPDX-License-Identifier: MIT
#include "substitution_matrix.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cstdlib>

#include "input_file.h"
#include "utf8_text.h"

namespace dotplot {

namespace {

// The published matrices, kept in the text form NCBI distributes them in and read by the
// same parser as a user's file, so that both are checked alike.
// BLOSUM45 as NCBI distributes it with BLAST (ftp.ncbi.nih.gov/blast/matrices/BLOSUM45),
// its entries at a scale of ln(2)/3.0.
constexpr char kBlosum45[] =
    R"(   A  R  N  D  C  Q  E  G  H  I  L  K  M  F  P  S  T  W  Y  V  B  J  Z  X  *
A  5 -2 -1 -2 -1 -1 -1  0 -2 -1 -1 -1 -1 -2 -1  1  0 -2 -2  0 -1 -1 -1 -1 -5
R -2  7  0 -1 -3  1  0 -2  0 -3 -2  3 -1 -2 -2 -1 -1 -2 -1 -2 -1 -3  1 -1 -5
N -1  0  6  2 -2  0  0  0  1 -2 -3  0 -2 -2 -2  1  0 -4 -2 -3  5 -3  0 -1 -5
D -2 -1  2  7 -3  0  2 -1  0 -4 -3  0 -3 -4 -1  0 -1 -4 -2 -3  6 -3  1 -1 -5
C -1 -3 -2 -3 12 -3 -3 -3 -3 -3 -2 -3 -2 -2 -4 -1 -1 -5 -3 -1 -2 -2 -3 -1 -5
Q -1  1  0  0 -3  6  2 -2  1 -2 -2  1  0 -4 -1  0 -1 -2 -1 -3  0 -2  4 -1 -5
E -1  0  0  2 -3  2  6 -2  0 -3 -2  1 -2 -3  0  0 -1 -3 -2 -3  1 -3  5 -1 -5
G  0 -2  0 -1 -3 -2 -2  7 -2 -4 -3 -2 -2 -3 -2  0 -2 -2 -3 -3 -1 -4 -2 -1 -5
H -2  0  1  0 -3  1  0 -2 10 -3 -2 -1  0 -2 -2 -1 -2 -3  2 -3  0 -2  0 -1 -5
I -1 -3 -2 -4 -3 -2 -3 -4 -3  5  2 -3  2  0 -2 -2 -1 -2  0  3 -3  4 -3 -1 -5
L -1 -2 -3 -3 -2 -2 -2 -3 -2  2  5 -3  2  1 -3 -3 -1 -2  0  1 -3  4 -2 -1 -5
K -1  3  0  0 -3  1  1 -2 -1 -3 -3  5 -1 -3 -1 -1 -1 -2 -1 -2  0 -3  1 -1 -5
M -1 -1 -2 -3 -2  0 -2 -2  0  2  2 -1  6  0 -2 -2 -1 -2  0  1 -2  2 -1 -1 -5
F -2 -2 -2 -4 -2 -4 -3 -3 -2  0  1 -3  0  8 -3 -2 -1  1  3  0 -3  1 -3 -1 -5
P -1 -2 -2 -1 -4 -1  0 -2 -2 -2 -3 -1 -2 -3  9 -1 -1 -3 -3 -3 -2 -3 -1 -1 -5
S  1 -1  1  0 -1  0  0  0 -1 -2 -3 -1 -2 -2 -1  4  2 -4 -2 -1  0 -2  0 -1 -5
T  0 -1  0 -1 -1 -1 -1 -2 -2 -1 -1 -1 -1 -1 -1  2  5 -3 -1  0  0 -1 -1 -1 -5
W -2 -2 -4 -4 -5 -2 -3 -2 -3 -2 -2 -2 -2  1 -3 -4 -3 15  3 -3 -4 -2 -2 -1 -5
Y -2 -1 -2 -2 -3 -1 -2 -3  2  0  0 -1  0  3 -3 -2 -1  3  8 -1 -2  0 -2 -1 -5
V  0 -2 -3 -3 -1 -3 -3 -3 -3  3  1 -2  1  0 -3 -1  0 -3 -1  5 -3  2 -3 -1 -5
B -1 -1  5  6 -2  0  1 -1  0 -3 -3  0 -2 -3 -2  0  0 -4 -2 -3  5 -3  1 -1 -5
J -1 -3 -3 -3 -2 -2 -3 -4 -2  4  4 -3  2  1 -3 -2 -1 -2  0  2 -3  4 -2 -1 -5
Z -1  1  0  1 -3  4  5 -2  0 -3 -2  1 -1 -3 -1  0 -1 -2 -2 -3  1 -2  5 -1 -5
X -1 -1 -1 -1 -1 -1 -1 -1 -1 -1 -1 -1 -1 -1 -1 -1 -1 -1 -1 -1 -1 -1 -1 -1 -5
* -5 -5 -5 -5 -5 -5 -5 -5 -5 -5 -5 -5 -5 -5 -5 -5 -5 -5 -5 -5 -5 -5 -5 -5  1
)";

// BLOSUM50 as NCBI distributes it with BLAST (ftp.ncbi.nih.gov/blast/matrices/BLOSUM50),
// its entries at a scale of ln(2)/3.0.
constexpr char kBlosum50[] =
    R"(   A  R  N  D  C  Q  E  G  H  I  L  K  M  F  P  S  T  W  Y  V  B  J  Z  X  *
A  5 -2 -1 -2 -1 -1 -1  0 -2 -1 -2 -1 -1 -3 -1  1  0 -3 -2  0 -2 -2 -1 -1 -5
R -2  7 -1 -2 -4  1  0 -3  0 -4 -3  3 -2 -3 -3 -1 -1 -3 -1 -3 -1 -3  0 -1 -5
N -1 -1  7  2 -2  0  0  0  1 -3 -4  0 -2 -4 -2  1  0 -4 -2 -3  5 -4  0 -1 -5
D -2 -2  2  8 -4  0  2 -1 -1 -4 -4 -1 -4 -5 -1  0 -1 -5 -3 -4  6 -4  1 -1 -5
C -1 -4 -2 -4 13 -3 -3 -3 -3 -2 -2 -3 -2 -2 -4 -1 -1 -5 -3 -1 -3 -2 -3 -1 -5
Q -1  1  0  0 -3  7  2 -2  1 -3 -2  2  0 -4 -1  0 -1 -1 -1 -3  0 -3  4 -1 -5
E -1  0  0  2 -3  2  6 -3  0 -4 -3  1 -2 -3 -1 -1 -1 -3 -2 -3  1 -3  5 -1 -5
G  0 -3  0 -1 -3 -2 -3  8 -2 -4 -4 -2 -3 -4 -2  0 -2 -3 -3 -4 -1 -4 -2 -1 -5
H -2  0  1 -1 -3  1  0 -2 10 -4 -3  0 -1 -1 -2 -1 -2 -3  2 -4  0 -3  0 -1 -5
I -1 -4 -3 -4 -2 -3 -4 -4 -4  5  2 -3  2  0 -3 -3 -1 -3 -1  4 -4  4 -3 -1 -5
L -2 -3 -4 -4 -2 -2 -3 -4 -3  2  5 -3  3  1 -4 -3 -1 -2 -1  1 -4  4 -3 -1 -5
K -1  3  0 -1 -3  2  1 -2  0 -3 -3  6 -2 -4 -1  0 -1 -3 -2 -3  0 -3  1 -1 -5
M -1 -2 -2 -4 -2  0 -2 -3 -1  2  3 -2  7  0 -3 -2 -1 -1  0  1 -3  2 -1 -1 -5
F -3 -3 -4 -5 -2 -4 -3 -4 -1  0  1 -4  0  8 -4 -3 -2  1  4 -1 -4  1 -4 -1 -5
P -1 -3 -2 -1 -4 -1 -1 -2 -2 -3 -4 -1 -3 -4 10 -1 -1 -4 -3 -3 -2 -3 -1 -1 -5
S  1 -1  1  0 -1  0 -1  0 -1 -3 -3  0 -2 -3 -1  5  2 -4 -2 -2  0 -3  0 -1 -5
T  0 -1  0 -1 -1 -1 -1 -2 -2 -1 -1 -1 -1 -2 -1  2  5 -3 -2  0  0 -1 -1 -1 -5
W -3 -3 -4 -5 -5 -1 -3 -3 -3 -3 -2 -3 -1  1 -4 -4 -3 15  2 -3 -5 -2 -2 -1 -5
Y -2 -1 -2 -3 -3 -1 -2 -3  2 -1 -1 -2  0  4 -3 -2 -2  2  8 -1 -3 -1 -2 -1 -5
V  0 -3 -3 -4 -1 -3 -3 -4 -4  4  1 -3  1 -1 -3 -2  0 -3 -1  5 -3  2 -3 -1 -5
B -2 -1  5  6 -3  0  1 -1  0 -4 -4  0 -3 -4 -2  0  0 -5 -3 -3  6 -4  1 -1 -5
J -2 -3 -4 -4 -2 -3 -3 -4 -3  4  4 -3  2  1 -3 -3 -1 -2 -1  2 -4  4 -3 -1 -5
Z -1  0  0  1 -3  4  5 -2  0 -3 -3  1 -1 -4 -1  0 -1 -2 -2 -3  1 -3  5 -1 -5
X -1 -1 -1 -1 -1 -1 -1 -1 -1 -1 -1 -1 -1 -1 -1 -1 -1 -1 -1 -1 -1 -1 -1 -1 -5
* -5 -5 -5 -5 -5 -5 -5 -5 -5 -5 -5 -5 -5 -5 -5 -5 -5 -5 -5 -5 -5 -5 -5 -5  1
)";

// BLOSUM62 as NCBI distributes it with BLAST (ftp.ncbi.nih.gov/blast/matrices/BLOSUM62),
// its entries at a scale of ln(2)/2.0.
constexpr char kBlosum62[] =
    R"(   A  R  N  D  C  Q  E  G  H  I  L  K  M  F  P  S  T  W  Y  V  B  J  Z  X  *
A  4 -1 -2 -2  0 -1 -1  0 -2 -1 -1 -1 -1 -2 -1  1  0 -3 -2  0 -2 -1 -1 -1 -4
R -1  5  0 -2 -3  1  0 -2  0 -3 -2  2 -1 -3 -2 -1 -1 -3 -2 -3 -1 -2  0 -1 -4
N -2  0  6  1 -3  0  0  0  1 -3 -3  0 -2 -3 -2  1  0 -4 -2 -3  4 -3  0 -1 -4
D -2 -2  1  6 -3  0  2 -1 -1 -3 -4 -1 -3 -3 -1  0 -1 -4 -3 -3  4 -3  1 -1 -4
C  0 -3 -3 -3  9 -3 -4 -3 -3 -1 -1 -3 -1 -2 -3 -1 -1 -2 -2 -1 -3 -1 -3 -1 -4
Q -1  1  0  0 -3  5  2 -2  0 -3 -2  1  0 -3 -1  0 -1 -2 -1 -2  0 -2  4 -1 -4
E -1  0  0  2 -4  2  5 -2  0 -3 -3  1 -2 -3 -1  0 -1 -3 -2 -2  1 -3  4 -1 -4
G  0 -2  0 -1 -3 -2 -2  6 -2 -4 -4 -2 -3 -3 -2  0 -2 -2 -3 -3 -1 -4 -2 -1 -4
H -2  0  1 -1 -3  0  0 -2  8 -3 -3 -1 -2 -1 -2 -1 -2 -2  2 -3  0 -3  0 -1 -4
I -1 -3 -3 -3 -1 -3 -3 -4 -3  4  2 -3  1  0 -3 -2 -1 -3 -1  3 -3  3 -3 -1 -4
L -1 -2 -3 -4 -1 -2 -3 -4 -3  2  4 -2  2  0 -3 -2 -1 -2 -1  1 -4  3 -3 -1 -4
K -1  2  0 -1 -3  1  1 -2 -1 -3 -2  5 -1 -3 -1  0 -1 -3 -2 -2  0 -3  1 -1 -4
M -1 -1 -2 -3 -1  0 -2 -3 -2  1  2 -1  5  0 -2 -1 -1 -1 -1  1 -3  2 -1 -1 -4
F -2 -3 -3 -3 -2 -3 -3 -3 -1  0  0 -3  0  6 -4 -2 -2  1  3 -1 -3  0 -3 -1 -4
P -1 -2 -2 -1 -3 -1 -1 -2 -2 -3 -3 -1 -2 -4  7 -1 -1 -4 -3 -2 -2 -3 -1 -1 -4
S  1 -1  1  0 -1  0  0  0 -1 -2 -2  0 -1 -2 -1  4  1 -3 -2 -2  0 -2  0 -1 -4
T  0 -1  0 -1 -1 -1 -1 -2 -2 -1 -1 -1 -1 -2 -1  1  5 -2 -2  0 -1 -1 -1 -1 -4
W -3 -3 -4 -4 -2 -2 -3 -2 -2 -3 -2 -3 -1  1 -4 -3 -2 11  2 -3 -4 -2 -2 -1 -4
Y -2 -2 -2 -3 -2 -1 -2 -3  2 -1 -1 -2 -1  3 -3 -2 -2  2  7 -1 -3 -1 -2 -1 -4
V  0 -3 -3 -3 -1 -2 -2 -3 -3  3  1 -2  1 -1 -2 -2  0 -3 -1  4 -3  2 -2 -1 -4
B -2 -1  4  4 -3  0  1 -1  0 -3 -4  0 -3 -3 -2  0 -1 -4 -3 -3  4 -3  0 -1 -4
J -1 -2 -3 -3 -1 -2 -3 -4 -3  3  3 -3  2  0 -3 -2 -1 -2 -1  2 -3  3 -3 -1 -4
Z -1  0  0  1 -3  4  4 -2  0 -3 -3  1 -1 -3 -1  0 -1 -2 -2 -2  0 -3  4 -1 -4
X -1 -1 -1 -1 -1 -1 -1 -1 -1 -1 -1 -1 -1 -1 -1 -1 -1 -1 -1 -1 -1 -1 -1 -1 -4
* -4 -4 -4 -4 -4 -4 -4 -4 -4 -4 -4 -4 -4 -4 -4 -4 -4 -4 -4 -4 -4 -4 -4 -4  1
)";

// BLOSUM80 as NCBI distributes it with BLAST (ftp.ncbi.nih.gov/blast/matrices/BLOSUM80),
// its entries at a scale of ln(2)/2.0.
constexpr char kBlosum80[] =
    R"(   A  R  N  D  C  Q  E  G  H  I  L  K  M  F  P  S  T  W  Y  V  B  J  Z  X  *
A  5 -2 -2 -2 -1 -1 -1  0 -2 -2 -2 -1 -1 -3 -1  1  0 -3 -2  0 -2 -2 -1 -1 -6
R -2  6 -1 -2 -4  1 -1 -3  0 -3 -3  2 -2 -4 -2 -1 -1 -4 -3 -3 -1 -3  0 -1 -6
N -2 -1  6  1 -3  0 -1 -1  0 -4 -4  0 -3 -4 -3  0  0 -4 -3 -4  5 -4  0 -1 -6
D -2 -2  1  6 -4 -1  1 -2 -2 -4 -5 -1 -4 -4 -2 -1 -1 -6 -4 -4  5 -5  1 -1 -6
C -1 -4 -3 -4  9 -4 -5 -4 -4 -2 -2 -4 -2 -3 -4 -2 -1 -3 -3 -1 -4 -2 -4 -1 -6
Q -1  1  0 -1 -4  6  2 -2  1 -3 -3  1  0 -4 -2  0 -1 -3 -2 -3  0 -3  4 -1 -6
E -1 -1 -1  1 -5  2  6 -3  0 -4 -4  1 -2 -4 -2  0 -1 -4 -3 -3  1 -4  5 -1 -6
G  0 -3 -1 -2 -4 -2 -3  6 -3 -5 -4 -2 -4 -4 -3 -1 -2 -4 -4 -4 -1 -5 -3 -1 -6
H -2  0  0 -2 -4  1  0 -3  8 -4 -3 -1 -2 -2 -3 -1 -2 -3  2 -4 -1 -4  0 -1 -6
I -2 -3 -4 -4 -2 -3 -4 -5 -4  5  1 -3  1 -1 -4 -3 -1 -3 -2  3 -4  3 -4 -1 -6
L -2 -3 -4 -5 -2 -3 -4 -4 -3  1  4 -3  2  0 -3 -3 -2 -2 -2  1 -4  3 -3 -1 -6
K -1  2  0 -1 -4  1  1 -2 -1 -3 -3  5 -2 -4 -1 -1 -1 -4 -3 -3 -1 -3  1 -1 -6
M -1 -2 -3 -4 -2  0 -2 -4 -2  1  2 -2  6  0 -3 -2 -1 -2 -2  1 -3  2 -1 -1 -6
F -3 -4 -4 -4 -3 -4 -4 -4 -2 -1  0 -4  0  6 -4 -3 -2  0  3 -1 -4  0 -4 -1 -6
P -1 -2 -3 -2 -4 -2 -2 -3 -3 -4 -3 -1 -3 -4  8 -1 -2 -5 -4 -3 -2 -4 -2 -1 -6
S  1 -1  0 -1 -2  0  0 -1 -1 -3 -3 -1 -2 -3 -1  5  1 -4 -2 -2  0 -3  0 -1 -6
T  0 -1  0 -1 -1 -1 -1 -2 -2 -1 -2 -1 -1 -2 -2  1  5 -4 -2  0 -1 -1 -1 -1 -6
W -3 -4 -4 -6 -3 -3 -4 -4 -3 -3 -2 -4 -2  0 -5 -4 -4 11  2 -3 -5 -3 -3 -1 -6
Y -2 -3 -3 -4 -3 -2 -3 -4  2 -2 -2 -3 -2  3 -4 -2 -2  2  7 -2 -3 -2 -3 -1 -6
V  0 -3 -4 -4 -1 -3 -3 -4 -4  3  1 -3  1 -1 -3 -2  0 -3 -2  4 -4  2 -3 -1 -6
B -2 -1  5  5 -4  0  1 -1 -1 -4 -4 -1 -3 -4 -2  0 -1 -5 -3 -4  5 -4  0 -1 -6
J -2 -3 -4 -5 -2 -3 -4 -5 -4  3  3 -3  2  0 -4 -3 -1 -3 -2  2 -4  3 -3 -1 -6
Z -1  0  0  1 -4  4  5 -3  0 -4 -3  1 -1 -4 -2  0 -1 -3 -3 -3  0 -3  5 -1 -6
X -1 -1 -1 -1 -1 -1 -1 -1 -1 -1 -1 -1 -1 -1 -1 -1 -1 -1 -1 -1 -1 -1 -1 -1 -6
* -6 -6 -6 -6 -6 -6 -6 -6 -6 -6 -6 -6 -6 -6 -6 -6 -6 -6 -6 -6 -6 -6 -6 -6  1
)";

// BLOSUM90 as NCBI distributes it with BLAST (ftp.ncbi.nih.gov/blast/matrices/BLOSUM90),
// its entries at a scale of ln(2)/2.0.
constexpr char kBlosum90[] =
    R"(   A  R  N  D  C  Q  E  G  H  I  L  K  M  F  P  S  T  W  Y  V  B  J  Z  X  *
A  5 -2 -2 -3 -1 -1 -1  0 -2 -2 -2 -1 -2 -3 -1  1  0 -4 -3 -1 -2 -2 -1 -1 -6
R -2  6 -1 -3 -5  1 -1 -3  0 -4 -3  2 -2 -4 -3 -1 -2 -4 -3 -3 -2 -3  0 -1 -6
N -2 -1  7  1 -4  0 -1 -1  0 -4 -4  0 -3 -4 -3  0  0 -5 -3 -4  5 -4 -1 -1 -6
D -3 -3  1  7 -5 -1  1 -2 -2 -5 -5 -1 -4 -5 -3 -1 -2 -6 -4 -5  5 -5  1 -1 -6
C -1 -5 -4 -5  9 -4 -6 -4 -5 -2 -2 -4 -2 -3 -4 -2 -2 -4 -4 -2 -4 -2 -5 -1 -6
Q -1  1  0 -1 -4  7  2 -3  1 -4 -3  1  0 -4 -2 -1 -1 -3 -3 -3 -1 -3  5 -1 -6
E -1 -1 -1  1 -6  2  6 -3 -1 -4 -4  0 -3 -5 -2 -1 -1 -5 -4 -3  1 -4  5 -1 -6
G  0 -3 -1 -2 -4 -3 -3  6 -3 -5 -5 -2 -4 -5 -3 -1 -3 -4 -5 -5 -2 -5 -3 -1 -6
H -2  0  0 -2 -5  1 -1 -3  8 -4 -4 -1 -3 -2 -3 -2 -2 -3  1 -4 -1 -4  0 -1 -6
I -2 -4 -4 -5 -2 -4 -4 -5 -4  5  1 -4  1 -1 -4 -3 -1 -4 -2  3 -5  3 -4 -1 -6
L -2 -3 -4 -5 -2 -3 -4 -5 -4  1  5 -3  2  0 -4 -3 -2 -3 -2  0 -5  4 -4 -1 -6
K -1  2  0 -1 -4  1  0 -2 -1 -4 -3  6 -2 -4 -2 -1 -1 -5 -3 -3 -1 -3  1 -1 -6
M -2 -2 -3 -4 -2  0 -3 -4 -3  1  2 -2  7 -1 -3 -2 -1 -2 -2  0 -4  2 -2 -1 -6
F -3 -4 -4 -5 -3 -4 -5 -5 -2 -1  0 -4 -1  7 -4 -3 -3  0  3 -2 -4  0 -4 -1 -6
P -1 -3 -3 -3 -4 -2 -2 -3 -3 -4 -4 -2 -3 -4  8 -2 -2 -5 -4 -3 -3 -4 -2 -1 -6
S  1 -1  0 -1 -2 -1 -1 -1 -2 -3 -3 -1 -2 -3 -2  5  1 -4 -3 -2  0 -3 -1 -1 -6
T  0 -2  0 -2 -2 -1 -1 -3 -2 -1 -2 -1 -1 -3 -2  1  6 -4 -2 -1 -1 -2 -1 -1 -6
W -4 -4 -5 -6 -4 -3 -5 -4 -3 -4 -3 -5 -2  0 -5 -4 -4 11  2 -3 -6 -3 -4 -1 -6
Y -3 -3 -3 -4 -4 -3 -4 -5  1 -2 -2 -3 -2  3 -4 -3 -2  2  8 -3 -4 -2 -3 -1 -6
V -1 -3 -4 -5 -2 -3 -3 -5 -4  3  0 -3  0 -2 -3 -2 -1 -3 -3  5 -4  1 -3 -1 -6
B -2 -2  5  5 -4 -1  1 -2 -1 -5 -5 -1 -4 -4 -3  0 -1 -6 -4 -4  5 -5  0 -1 -6
J -2 -3 -4 -5 -2 -3 -4 -5 -4  3  4 -3  2  0 -4 -3 -2 -3 -2  1 -5  4 -4 -1 -6
Z -1  0 -1  1 -5  5  5 -3  0 -4 -4  1 -2 -4 -2 -1 -1 -4 -3 -3  0 -4  5 -1 -6
X -1 -1 -1 -1 -1 -1 -1 -1 -1 -1 -1 -1 -1 -1 -1 -1 -1 -1 -1 -1 -1 -1 -1 -1 -6
* -6 -6 -6 -6 -6 -6 -6 -6 -6 -6 -6 -6 -6 -6 -6 -6 -6 -6 -6 -6 -6 -6 -6 -6  1
)";

// PAM30 as NCBI distributes it with BLAST (ftp.ncbi.nih.gov/blast/matrices/PAM30),
// its entries at a scale of ln(2)/2.0.
constexpr char kPam30[] =
    R"(    A   R   N   D   C   Q   E   G   H   I   L   K   M   F   P   S   T   W   Y   V   B   J   Z   X   *
A   6  -7  -4  -3  -6  -4  -2  -2  -7  -5  -6  -7  -5  -8  -2   0  -1 -13  -8  -2  -3  -6  -3  -1 -17
R  -7   8  -6 -10  -8  -2  -9  -9  -2  -5  -8   0  -4  -9  -4  -3  -6  -2 -10  -8  -7  -7  -4  -1 -17
N  -4  -6   8   2 -11  -3  -2  -3   0  -5  -7  -1  -9  -9  -6   0  -2  -8  -4  -8   6  -6  -3  -1 -17
D  -3 -10   2   8 -14  -2   2  -3  -4  -7 -12  -4 -11 -15  -8  -4  -5 -15 -11  -8   6 -10   1  -1 -17
C  -6  -8 -11 -14  10 -14 -14  -9  -7  -6 -15 -14 -13 -13  -8  -3  -8 -15  -4  -6 -12  -9 -14  -1 -17
Q  -4  -2  -3  -2 -14   8   1  -7   1  -8  -5  -3  -4 -13  -3  -5  -5 -13 -12  -7  -3  -5   6  -1 -17
E  -2  -9  -2   2 -14   1   8  -4  -5  -5  -9  -4  -7 -14  -5  -4  -6 -17  -8  -6   1  -7   6  -1 -17
G  -2  -9  -3  -3  -9  -7  -4   6  -9 -11 -10  -7  -8  -9  -6  -2  -6 -15 -14  -5  -3 -10  -5  -1 -17
H  -7  -2   0  -4  -7   1  -5  -9   9  -9  -6  -6 -10  -6  -4  -6  -7  -7  -3  -6  -1  -7  -1  -1 -17
I  -5  -5  -5  -7  -6  -8  -5 -11  -9   8  -1  -6  -1  -2  -8  -7  -2 -14  -6   2  -6   5  -6  -1 -17
L  -6  -8  -7 -12 -15  -5  -9 -10  -6  -1   7  -8   1  -3  -7  -8  -7  -6  -7  -2  -9   6  -7  -1 -17
K  -7   0  -1  -4 -14  -3  -4  -7  -6  -6  -8   7  -2 -14  -6  -4  -3 -12  -9  -9  -2  -7  -4  -1 -17
M  -5  -4  -9 -11 -13  -4  -7  -8 -10  -1   1  -2  11  -4  -8  -5  -4 -13 -11  -1 -10   0  -5  -1 -17
F  -8  -9  -9 -15 -13 -13 -14  -9  -6  -2  -3 -14  -4   9 -10  -6  -9  -4   2  -8 -10  -2 -13  -1 -17
P  -2  -4  -6  -8  -8  -3  -5  -6  -4  -8  -7  -6  -8 -10   8  -2  -4 -14 -13  -6  -7  -7  -4  -1 -17
S   0  -3   0  -4  -3  -5  -4  -2  -6  -7  -8  -4  -5  -6  -2   6   0  -5  -7  -6  -1  -8  -5  -1 -17
T  -1  -6  -2  -5  -8  -5  -6  -6  -7  -2  -7  -3  -4  -9  -4   0   7 -13  -6  -3  -3  -5  -6  -1 -17
W -13  -2  -8 -15 -15 -13 -17 -15  -7 -14  -6 -12 -13  -4 -14  -5 -13  13  -5 -15 -10  -7 -14  -1 -17
Y  -8 -10  -4 -11  -4 -12  -8 -14  -3  -6  -7  -9 -11   2 -13  -7  -6  -5  10  -7  -6  -7  -9  -1 -17
V  -2  -8  -8  -8  -6  -7  -6  -5  -6   2  -2  -9  -1  -8  -6  -6  -3 -15  -7   7  -8   0  -6  -1 -17
B  -3  -7   6   6 -12  -3   1  -3  -1  -6  -9  -2 -10 -10  -7  -1  -3 -10  -6  -8   6  -8   0  -1 -17
J  -6  -7  -6 -10  -9  -5  -7 -10  -7   5   6  -7   0  -2  -7  -8  -5  -7  -7   0  -8   6  -6  -1 -17
Z  -3  -4  -3   1 -14   6   6  -5  -1  -6  -7  -4  -5 -13  -4  -5  -6 -14  -9  -6   0  -6   6  -1 -17
X  -1  -1  -1  -1  -1  -1  -1  -1  -1  -1  -1  -1  -1  -1  -1  -1  -1  -1  -1  -1  -1  -1  -1  -1 -17
* -17 -17 -17 -17 -17 -17 -17 -17 -17 -17 -17 -17 -17 -17 -17 -17 -17 -17 -17 -17 -17 -17 -17 -17   1
)";

// PAM70 as NCBI distributes it with BLAST (ftp.ncbi.nih.gov/blast/matrices/PAM70),
// its entries at a scale of ln(2)/2.0.
constexpr char kPam70[] =
    R"(    A   R   N   D   C   Q   E   G   H   I   L   K   M   F   P   S   T   W   Y   V   B   J   Z   X   *
A   5  -4  -2  -1  -4  -2  -1   0  -4  -2  -4  -4  -3  -6   0   1   1  -9  -5  -1  -1  -3  -1  -1 -11
R  -4   8  -3  -6  -5   0  -5  -6   0  -3  -6   2  -2  -7  -2  -1  -4   0  -7  -5  -4  -5  -2  -1 -11
N  -2  -3   6   3  -7  -1   0  -1   1  -3  -5   0  -5  -6  -3   1   0  -6  -3  -5   5  -4  -1  -1 -11
D  -1  -6   3   6  -9   0   3  -1  -1  -5  -8  -2  -7 -10  -4  -1  -2 -10  -7  -5   5  -7   2  -1 -11
C  -4  -5  -7  -9   9  -9  -9  -6  -5  -4 -10  -9  -9  -8  -5  -1  -5 -11  -2  -4  -8  -7  -9  -1 -11
Q  -2   0  -1   0  -9   7   2  -4   2  -5  -3  -1  -2  -9  -1  -3  -3  -8  -8  -4  -1  -3   5  -1 -11
E  -1  -5   0   3  -9   2   6  -2  -2  -4  -6  -2  -4  -9  -3  -2  -3 -11  -6  -4   2  -5   5  -1 -11
G   0  -6  -1  -1  -6  -4  -2   6  -6  -6  -7  -5  -6  -7  -3   0  -3 -10  -9  -3  -1  -7  -3  -1 -11
H  -4   0   1  -1  -5   2  -2  -6   8  -6  -4  -3  -6  -4  -2  -3  -4  -5  -1  -4   0  -4   1  -1 -11
I  -2  -3  -3  -5  -4  -5  -4  -6  -6   7   1  -4   1   0  -5  -4  -1  -9  -4   3  -4   4  -4  -1 -11
L  -4  -6  -5  -8 -10  -3  -6  -7  -4   1   6  -5   2  -1  -5  -6  -4  -4  -4   0  -6   5  -4  -1 -11
K  -4   2   0  -2  -9  -1  -2  -5  -3  -4  -5   6   0  -9  -4  -2  -1  -7  -7  -6  -1  -5  -2  -1 -11
M  -3  -2  -5  -7  -9  -2  -4  -6  -6   1   2   0  10  -2  -5  -3  -2  -8  -7   0  -6   2  -3  -1 -11
F  -6  -7  -6 -10  -8  -9  -9  -7  -4   0  -1  -9  -2   8  -7  -4  -6  -2   4  -5  -7  -1  -9  -1 -11
P   0  -2  -3  -4  -5  -1  -3  -3  -2  -5  -5  -4  -5  -7   7   0  -2  -9  -9  -3  -4  -5  -2  -1 -11
S   1  -1   1  -1  -1  -3  -2   0  -3  -4  -6  -2  -3  -4   0   5   2  -3  -5  -3   0  -5  -2  -1 -11
T   1  -4   0  -2  -5  -3  -3  -3  -4  -1  -4  -1  -2  -6  -2   2   6  -8  -4  -1  -1  -3  -3  -1 -11
W  -9   0  -6 -10 -11  -8 -11 -10  -5  -9  -4  -7  -8  -2  -9  -3  -8  13  -3 -10  -7  -5 -10  -1 -11
Y  -5  -7  -3  -7  -2  -8  -6  -9  -1  -4  -4  -7  -7   4  -9  -5  -4  -3   9  -5  -4  -4  -7  -1 -11
V  -1  -5  -5  -5  -4  -4  -4  -3  -4   3   0  -6   0  -5  -3  -3  -1 -10  -5   6  -5   1  -4  -1 -11
B  -1  -4   5   5  -8  -1   2  -1   0  -4  -6  -1  -6  -7  -4   0  -1  -7  -4  -5   5  -5   1  -1 -11
J  -3  -5  -4  -7  -7  -3  -5  -7  -4   4   5  -5   2  -1  -5  -5  -3  -5  -4   1  -5   5  -4  -1 -11
Z  -1  -2  -1   2  -9   5   5  -3   1  -4  -4  -2  -3  -9  -2  -2  -3 -10  -7  -4   1  -4   5  -1 -11
X  -1  -1  -1  -1  -1  -1  -1  -1  -1  -1  -1  -1  -1  -1  -1  -1  -1  -1  -1  -1  -1  -1  -1  -1 -11
* -11 -11 -11 -11 -11 -11 -11 -11 -11 -11 -11 -11 -11 -11 -11 -11 -11 -11 -11 -11 -11 -11 -11 -11   1
)";

// PAM250 as NCBI distributes it with BLAST (ftp.ncbi.nih.gov/blast/matrices/PAM250),
// its entries at a scale of ln(2)/3.0.
constexpr char kPam250[] =
    R"(   A  R  N  D  C  Q  E  G  H  I  L  K  M  F  P  S  T  W  Y  V  B  J  Z  X  *
A  2 -2  0  0 -2  0  0  1 -1 -1 -2 -1 -1 -3  1  1  1 -6 -3  0  0 -1  0 -1 -8
R -2  6  0 -1 -4  1 -1 -3  2 -2 -3  3  0 -4  0  0 -1  2 -4 -2 -1 -3  0 -1 -8
N  0  0  2  2 -4  1  1  0  2 -2 -3  1 -2 -3  0  1  0 -4 -2 -2  2 -3  1 -1 -8
D  0 -1  2  4 -5  2  3  1  1 -2 -4  0 -3 -6 -1  0  0 -7 -4 -2  3 -3  3 -1 -8
C -2 -4 -4 -5 12 -5 -5 -3 -3 -2 -6 -5 -5 -4 -3  0 -2 -8  0 -2 -4 -5 -5 -1 -8
Q  0  1  1  2 -5  4  2 -1  3 -2 -2  1 -1 -5  0 -1 -1 -5 -4 -2  1 -2  3 -1 -8
E  0 -1  1  3 -5  2  4  0  1 -2 -3  0 -2 -5 -1  0  0 -7 -4 -2  3 -3  3 -1 -8
G  1 -3  0  1 -3 -1  0  5 -2 -3 -4 -2 -3 -5  0  1  0 -7 -5 -1  0 -4  0 -1 -8
H -1  2  2  1 -3  3  1 -2  6 -2 -2  0 -2 -2  0 -1 -1 -3  0 -2  1 -2  2 -1 -8
I -1 -2 -2 -2 -2 -2 -2 -3 -2  5  2 -2  2  1 -2 -1  0 -5 -1  4 -2  3 -2 -1 -8
L -2 -3 -3 -4 -6 -2 -3 -4 -2  2  6 -3  4  2 -3 -3 -2 -2 -1  2 -3  5 -3 -1 -8
K -1  3  1  0 -5  1  0 -2  0 -2 -3  5  0 -5 -1  0  0 -3 -4 -2  1 -3  0 -1 -8
M -1  0 -2 -3 -5 -1 -2 -3 -2  2  4  0  6  0 -2 -2 -1 -4 -2  2 -2  3 -2 -1 -8
F -3 -4 -3 -6 -4 -5 -5 -5 -2  1  2 -5  0  9 -5 -3 -3  0  7 -1 -4  2 -5 -1 -8
P  1  0  0 -1 -3  0 -1  0  0 -2 -3 -1 -2 -5  6  1  0 -6 -5 -1 -1 -2  0 -1 -8
S  1  0  1  0  0 -1  0  1 -1 -1 -3  0 -2 -3  1  2  1 -2 -3 -1  0 -2  0 -1 -8
T  1 -1  0  0 -2 -1  0  0 -1  0 -2  0 -1 -3  0  1  3 -5 -3  0  0 -1 -1 -1 -8
W -6  2 -4 -7 -8 -5 -7 -7 -3 -5 -2 -3 -4  0 -6 -2 -5 17  0 -6 -5 -3 -6 -1 -8
Y -3 -4 -2 -4  0 -4 -4 -5  0 -1 -1 -4 -2  7 -5 -3 -3  0 10 -2 -3 -1 -4 -1 -8
V  0 -2 -2 -2 -2 -2 -2 -1 -2  4  2 -2  2 -1 -1 -1  0 -6 -2  4 -2  2 -2 -1 -8
B  0 -1  2  3 -4  1  3  0  1 -2 -3  1 -2 -4 -1  0  0 -5 -3 -2  3 -3  2 -1 -8
J -1 -3 -3 -3 -5 -2 -3 -4 -2  3  5 -3  3  2 -2 -2 -1 -3 -1  2 -3  5 -2 -1 -8
Z  0  0  1  3 -5  3  3  0  2 -2 -3  0 -2 -5  0  0 -1 -6 -4 -2  2 -2  3 -1 -8
X -1 -1 -1 -1 -1 -1 -1 -1 -1 -1 -1 -1 -1 -1 -1 -1 -1 -1 -1 -1 -1 -1 -1 -1 -8
* -8 -8 -8 -8 -8 -8 -8 -8 -8 -8 -8 -8 -8 -8 -8 -8 -8 -8 -8 -8 -8 -8 -8 -8  1
)";

// One built-in table. Its text is parsed by ParseMatrixText on every lookup, and `shown` is passed
// as the name, so it becomes the matrix's name in messages and in the legend.
struct NamedTable {
    const char* name;   // as --matrix takes it
    const char* shown;  // as the legend shows it
    const char* text;
};

// The names are kept in lower case because BuiltInMatrix compares them with the lowered request.
// BuiltInMatrixNames lists them in this order, with identity appended last.
constexpr NamedTable kTables[] = {
    {"blosum45", "BLOSUM45", kBlosum45}, {"blosum50", "BLOSUM50", kBlosum50},
    {"blosum62", "BLOSUM62", kBlosum62}, {"blosum80", "BLOSUM80", kBlosum80},
    {"blosum90", "BLOSUM90", kBlosum90}, {"pam30", "PAM30", kPam30},
    {"pam70", "PAM70", kPam70},          {"pam250", "PAM250", kPam250},
};

// Handled apart from kTables: its matrix is built directly by MatrixBuilder rather than parsed
// from text.
constexpr char kIdentityName[] = "identity";

// A matrix file is a page of text; anything much larger is not one.
constexpr std::size_t kLargestMatrixFile = 1 << 20;

// std::toupper takes an unsigned char value, and passing a negative char would be undefined, hence
// the cast. The parser uses this on column and row letters, so "a" and "A" name the same row.
char Upper(char letter) {
    return static_cast<char>(std::toupper(static_cast<unsigned char>(letter)));
}

// Lowers a requested matrix name before it is compared with the table names. The cast to unsigned
// char in the lambda has the same reason as in Upper.
std::string Lower(std::string_view text) {
    std::string lower(text);
    std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char character) {
        return static_cast<char>(std::tolower(character));
    });
    return lower;
}

// Only space and tab separate fields, because the carriage return is stripped before splitting.
// Any other control byte stays inside a field, where IsLetterField or the number parse refuses it.
bool IsBlank(char character) { return character == ' ' || character == '\t'; }

// Splits on runs of blanks and drops the empty pieces, so "  A\t R " gives {"A", "R"}. The views
// point into `line`, so they are valid only while the parsed text is alive.
std::vector<std::string_view> Fields(std::string_view line) {
    std::vector<std::string_view> fields;
    std::size_t index = 0;
    while (index < line.size()) {
        while (index < line.size() && IsBlank(line[index])) ++index;
        const std::size_t start = index;
        while (index < line.size() && !IsBlank(line[index])) ++index;
        if (index > start) fields.push_back(line.substr(start, index - start));
    }
    return fields;
}

// A letter shown in a message: printable as it stands, else its byte's value.
std::string Shown(std::string_view field) {
    // Example: a field of "a" followed by byte 0x07 is shown as "a\x07". The surrounding quotes
    // mark where the field begins and ends.
    std::string shown;
    for (const char character : field) {
        const auto byte = static_cast<unsigned char>(character);
        if (byte >= 0x20 && byte < 0x7F) {
            shown += character;
        } else {
            static constexpr char kHex[] = "0123456789ABCDEF";
            // Each unprintable byte becomes two upper-case hex digits, high nibble first.
            shown += std::string("\\x") + kHex[byte >> 4] + kHex[byte & 15U];
        }
    }
    return "\"" + shown + "\"";
}

// Accepts a single printable, non-space ASCII byte, so letters, digits, "*" and other punctuation
// all pass. A multi-byte UTF-8 letter fails on its size.
bool IsLetterField(std::string_view field) {
    return field.size() == 1 && static_cast<unsigned char>(field[0]) > 0x20 &&
           static_cast<unsigned char>(field[0]) < 0x7F;
}

}  // namespace

// Writes SubstitutionMatrix's private members directly. Both the parsed tables and the identity
// matrix are built here, so codes and scores are assigned by the same rule in every case.
struct MatrixBuilder {
    // Fills in the codes and the score table from the rows, `rows[i][j]` the score of
    // letters[i] against letters[j]. Bytes without a row share the X row, unless
    // `unknown_as_x` is false or there is none: then they get a code of their own that scores
    // the lowest score against everything.
    static SubstitutionMatrix Build(std::string name, std::string letters,
                                    const std::vector<std::vector<int>>& rows,
                                    bool unknown_as_x = true) {
        SubstitutionMatrix matrix;
        matrix.name_ = std::move(name);
        matrix.letters_ = std::move(letters);
        const std::size_t count = matrix.letters_.size();
        // The letters are upper case at this point, because the parser uppercases them and the
        // identity list runs A to Z. So the search for 'X' finds the X row whatever case the file
        // used.
        const std::size_t x_row = unknown_as_x ? matrix.letters_.find('X') : std::string::npos;
        const bool own_code = x_row == std::string::npos;
        // Example: 25 letters that include X give 25 codes, with unknown bytes sharing X's code.
        // The identity's 26 letters with unknown_as_x false give 27 codes, code 26 being every
        // other byte.
        matrix.code_count_ = count + (own_code ? 1 : 0);
        const auto unknown = static_cast<std::uint8_t>(own_code ? count : x_row);
        // Every one of the 256 bytes starts as unknown, so any byte that no row names still maps
        // to a valid code. The loop below then overwrites the entries of the row letters.
        matrix.codes_.fill(unknown);
        for (std::size_t row = 0; row < count; ++row) {
            const auto letter = static_cast<unsigned char>(matrix.letters_[row]);
            matrix.codes_[letter] = static_cast<std::uint8_t>(row);
            // Lower case shares its letter's row. For a non-letter such as "*", tolower returns
            // the same byte, so that entry is simply set a second time.
            matrix.codes_[static_cast<unsigned char>(std::tolower(letter))] =
                static_cast<std::uint8_t>(row);
        }
        // Takes the extremes over every given score. An empty rows list leaves both at 0.
        int highest = rows.empty() ? 0 : rows[0][0];
        int lowest = highest;
        for (const std::vector<int>& row : rows) {
            for (const int score : row) {
                highest = std::max(highest, score);
                lowest = std::min(lowest, score);
            }
        }
        matrix.highest_ = highest;
        matrix.lowest_ = lowest;
        // Filling with the lowest score first gives the unknown code's own row and column a value.
        // For the identity matrix the lowest is 0, so an unknown byte scores 0 against everything,
        // including itself, just as a mismatch does.
        matrix.scores_.assign(matrix.code_count_ * matrix.code_count_,
                              static_cast<std::int16_t>(lowest));
        for (std::size_t row = 0; row < count; ++row) {
            for (std::size_t column = 0; column < count; ++column) {
                // Stored row by row with a stride of code_count_, which is count + 1 when the
                // unknown has its own code, so the index multiplies by code_count_ rather than by
                // count.
                matrix.scores_[row * matrix.code_count_ + column] =
                    static_cast<std::int16_t>(rows[row][column]);
            }
        }
        return matrix;
    }
};

// Example: scores from -4 to 11 give 11, and scores from -17 to 13 give 17.
int SubstitutionMatrix::LargestMagnitude() const {
    return std::max(std::abs(highest_), std::abs(lowest_));
}

const std::vector<std::string>& BuiltInMatrixNames() {
    // A function-local static, built once on the first call (the language makes that
    // initialisation thread-safe) and shared by every later call.
    static const std::vector<std::string> names = [] {
        std::vector<std::string> all;
        for (const NamedTable& table : kTables) all.emplace_back(table.name);
        all.emplace_back(kIdentityName);
        return all;
    }();
    return names;
}

// The name's case does not matter: "BLOSUM62" and "blosum62" both match. A built-in table is
// parsed again on each call. An unknown name gives nullopt, which FindMatrix then treats as a file
// name.
std::optional<SubstitutionMatrix> BuiltInMatrix(std::string_view name) {
    const std::string lower = Lower(name);
    if (lower == kIdentityName) {
        // 1 for the same letter, upper or lower case alike, as the plain dot plot pairs
        // residues; every other byte (digits, "*", "-") pairs with nothing.
        std::string letters;
        for (char letter = 'A'; letter <= 'Z'; ++letter) letters += letter;
        // A 26 by 26 grid of zeros with 1 on the diagonal, so a letter scores 1 only against
        // itself.
        std::vector<std::vector<int>> rows(letters.size(), std::vector<int>(letters.size(), 0));
        for (std::size_t index = 0; index < letters.size(); ++index) rows[index][index] = 1;
        // unknown_as_x is false because X is one of the 26 letters. Otherwise "*", digits and "-"
        // would share X's row, scoring 1 against X and against each other.
        return MatrixBuilder::Build(kIdentityName, letters, rows, false);
    }
    for (const NamedTable& table : kTables) {
        if (lower == table.name) {
            // The table's display name is passed as the parse name, so the resulting matrix is
            // named, for example, "BLOSUM62" rather than "blosum62".
            MatrixResult parsed = ParseMatrixText(table.text, table.shown);
            return std::move(parsed.matrix);
        }
    }
    return std::nullopt;
}

// Lines are split on LF, and a trailing CR is dropped. Lines that start with "#" and lines with no
// fields are skipped. The first remaining line gives the column letters, and every later one gives
// a row. Rows may come in any order, but each column letter needs exactly one row with one score
// per column. Any refusal returns at once and names its line. A fault found only at the end of the
// text is reported at line_number + 1.
MatrixResult ParseMatrixText(std::string_view text, const std::string& name) {
    MatrixResult result;
    // Clears any matrix, fills in the message and returns a copy of result, so each refusal is a
    // single return statement.
    const auto refuse = [&](std::size_t line_number, const std::string& what) {
        result.matrix.reset();
        result.message = name + ", line " + std::to_string(line_number) + ": " + what + ".";
        return result;
    };
    std::string letters;
    std::vector<std::vector<int>> rows;
    std::vector<bool> row_given;
    std::size_t line_number = 0;
    std::size_t start = 0;
    while (start < text.size()) {
        // A last line without a newline runs to the end of the text. A text ending in a newline
        // counts no extra empty line, because start then equals the size and the loop ends.
        std::size_t end = text.find('\n', start);
        if (end == std::string_view::npos) end = text.size();
        std::string_view line = text.substr(start, end - start);
        start = end + 1;
        ++line_number;
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        // Only a "#" in the first column marks a comment. A "#" after blanks is read as a field
        // like any other.
        if (!line.empty() && line.front() == '#') continue;
        // Checked after the comment test, so a NUL byte refuses only a line that would otherwise
        // be read.
        if (line.find('\0') != std::string_view::npos) {
            return refuse(line_number, "holds binary data, not a matrix");
        }
        const std::vector<std::string_view> fields = Fields(line);
        if (fields.empty()) continue;
        // letters stays empty until the header has been read, which is what routes the first line
        // with fields here.
        if (letters.empty()) {
            for (const std::string_view field : fields) {
                if (!IsLetterField(field)) {
                    return refuse(
                        line_number,
                        "the column letters must be single characters, not " + Shown(field));
                }
                const char letter = Upper(field[0]);
                // Letters are compared after uppercasing, so a header holding both "a" and "A" is
                // refused as a repeat.
                if (letters.find(letter) != std::string::npos) {
                    return refuse(line_number,
                                  std::string("the letter ") + letter + " heads two columns");
                }
                letters += letter;
            }
            // rows gets one slot per column, so each row is stored at its letter's index whatever
            // order the rows come in. With the header A R N, a row headed N lands in rows[2].
            row_given.assign(letters.size(), false);
            rows.assign(letters.size(), {});
            continue;
        }
        if (!IsLetterField(fields[0])) {
            return refuse(line_number, "a row must start with its letter, not " + Shown(fields[0]));
        }
        const char letter = Upper(fields[0][0]);
        // The row letter is uppercased like the header, so a row "r" fills the column headed "R".
        const std::size_t row = letters.find(letter);
        if (row == std::string::npos) {
            return refuse(line_number, std::string("the row ") + letter + " has no column");
        }
        if (row_given[row]) {
            return refuse(line_number, std::string("the row ") + letter + " is given twice");
        }
        // The first field is the row's letter, so a header of 25 letters needs 26 fields on each
        // row.
        if (fields.size() - 1 != letters.size()) {
            return refuse(line_number, std::string("the row ") + letter + " has " +
                                           std::to_string(fields.size() - 1) + " scores for " +
                                           std::to_string(letters.size()) + " columns");
        }
        std::vector<int>& scores = rows[row];
        for (std::size_t index = 1; index < fields.size(); ++index) {
            const std::string_view field = fields[index];
            int score = 0;
            const char* first = field.data();
            const char* last = field.data() + field.size();
            // A leading "+" is skipped because std::from_chars accepts only a minus sign. A field
            // of "+" alone leaves first == last and is refused.
            if (*first == '+') ++first;
            const auto [stop, error] = std::from_chars(first, last, score);
            // stop != last refuses trailing text such as "3a". A value outside int's range sets
            // error.
            if (first == last || error != std::errc() || stop != last) {
                return refuse(line_number, Shown(field) + " is no whole number");
            }
            // Scores are bounded by kLargestScore on both sides: exactly -kLargestScore is
            // accepted, and one beyond it is refused.
            if (std::abs(score) > SubstitutionMatrix::kLargestScore) {
                return refuse(line_number, "the score " + std::string(field) + " lies beyond -" +
                                               std::to_string(SubstitutionMatrix::kLargestScore) +
                                               " to " +
                                               std::to_string(SubstitutionMatrix::kLargestScore));
            }
            scores.push_back(score);
        }
        // Marked only after the whole row has parsed, so a refused row is never counted as given.
        row_given[row] = true;
    }
    // An empty text, or one holding only comments and blank lines, has no header line.
    if (letters.empty()) return refuse(line_number + 1, "there is no line of column letters");
    // Missing rows are looked for in header order, and only the first absent one is named.
    for (std::size_t row = 0; row < letters.size(); ++row) {
        if (!row_given[row]) {
            return refuse(line_number + 1,
                          std::string("the matrix ends without the row ") + letters[row]);
        }
    }
    result.matrix = MatrixBuilder::Build(name, letters, rows);
    return result;
}

// Reads the whole file into memory in 16 KiB pieces, then parses it under the file's UTF-8 name. A
// failure to open, a failure to read, or a text over the size limit is refused with that name
// first.
MatrixResult ReadMatrixFile(const std::filesystem::path& file) {
    MatrixResult result;
    const std::string name = Utf8Of(file);
    InputFile::OpenResult opened =
        InputFile::Open(NamesStandardInput(file) ? std::filesystem::path("./-") : file, {});
    if (opened.status != InputFile::Status::Ok) {
        // A folder gets "cannot be read", since it can be opened but not read as text. Every other
        // open failure gets "cannot be opened", followed by the system's text for its error code.
        result.message =
            name + ": " +
            (opened.error == platform::kErrorIsFolder ? "cannot be read: " : "cannot be opened: ") +
            SystemErrorText(opened.error) + ".";
        return result;
    }
    std::string text;
    char buffer[16 * 1024];
    while (true) {
        const InputFile::ReadResult read = opened.file.Read(buffer, sizeof buffer, {});
        if (read.status != InputFile::Status::Ok) {
            result.message = name + ": cannot be read: " + SystemErrorText(read.error) + ".";
            return result;
        }
        // A read of zero bytes marks the end of the file.
        if (read.count == 0) break;
        text.append(buffer, read.count);
        // Checked after each append, so the refusal comes once more than 1 MiB has arrived, and a
        // file of exactly 1 MiB is accepted. Shifting kLargestMatrixFile right by 20 turns its
        // byte count into the 1 the message shows.
        if (text.size() > kLargestMatrixFile) {
            result.message = name + ": is no substitution matrix: larger than " +
                             std::to_string(kLargestMatrixFile >> 20) + " MiB.";
            return result;
        }
    }
    return ParseMatrixText(text, name);
}

// A built-in name wins over a file of the same name, in any case. A file named "blosum62" must
// therefore be given with a path, such as ./blosum62, which matches no built-in name.
MatrixResult FindMatrix(const std::string& name_or_file) {
    if (std::optional<SubstitutionMatrix> built_in = BuiltInMatrix(name_or_file)) {
        return {std::move(built_in), {}};
    }
    return ReadMatrixFile(PathFromUtf8(name_or_file));
}

}  // namespace dotplot
