"     ** THE POSITION IS REFUSED **"
*
" The game cannot start from it, because"
*
"  - a side has a second king, or"
"  - a pawn stands on rank 1 or 8, or"
"  - a side has no king at all, or"
"  - the side that moves second is in"
"    check: its king could be taken."
*
" Each side needs exactly one king, pawns"
" stand on ranks 2 to 7, and the side of"
" the computer, which moves first, must"
" not be able to take the other king."
*
" The position is lost. Answer Y below"
" to start again, N to end."
*
*
*
*
*
*
