"""The soundtrack's score and the tools that turn it into the song files.

score     the music: instruments, chords, the parts row by row, the sections
notation  how the score is written (cells, rows of 16 ticks, chord figures, drum lanes)
pitch     note names and the pitch each oscillator really plays
tuning    how far apart the pitched voices that sound together are
songfile  the compiler to korvane.sng and korvane.pat
sync      the sync table of src/VS_Life.glsl

tools/compose_korvane.py runs them; the modules import show_numbers from tools/.
"""
