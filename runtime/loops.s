; Simple loops done in one pass: the pages of a loop's second round, which tells whether the loop
; is simple, and of a simple loop's rounds left. The pages a program runs on, and their
; first-round pages, are interpreter.s's.
;
; A simple loop, one whose body holds only + - < > and their runs, that ends where it started and
; changes its start cell by exactly -1 or +1 a round, adds m_k * rounds to the cell at each offset
; k, leaving its start cell 0: rounds = v for a -1 loop, 256 - v for +1 (v: the start cell's
; value). Such a loop is found without a scan, by the pages:
; - `[` entering a loop goes on to the page after its own, the first-round page of the same kind.
;   There + - < > and their runs keep the page, `[` entering an inner loop too (it is the loop
;   whose first round this now is); anything else leaves for the page before (`[` skipping, `]`
;   leaving, `[-]`, `.`, `,`, a bank switch). A `]` jumping back on a first-round page thus ends
;   a round of nothing but + - < > and their runs. Unless the start cell holds 1 or 2, it stacks
;   the cell pointer, the start cell's value (and the WRAM bank) and runs the second round on
;   the second-round page.
; - That round's `]` knows: the pointer back where it was (in the same WRAM bank), and the start
;   cell one less or one more than a round before, make the loop simple; then the last-rounds
;   page walks the body once more, adding n * rounds for each +n, and the loop is done.
; - A loop that is not simple runs its other rounds the plain way. What that costs: one M-cycle
;   for the page change at each `[` entering, one more where its first instruction that is no
;   + - < > is a `[-]`, a `[` skipping or a bank switch, and only where a first round ends in a
;   jump back, the stacking and the second round's test (the runtime bench measures them).
; Every way out of the first-round, second-round and last-rounds pages goes to the family's page,
; whose high byte is one less than the first-round page's. The stack holds what the second and
; last rounds need (HRAM holds nothing of them): 4 bytes, 6 on a colour model.

	.module loops
	.include "hardware.inc"
	.include "memory.inc"
	.include "dispatch.inc"
	.include "handlers.inc"

; The page of a simple loop's second round: the first round was nothing but + - < > and their
; runs, and so is this one. Its `]` tells whether the loop is simple (see the head of this file).
	.macro SECOND_ROUND_PAGE high, colour, ?Base, ?Dispatch, ?PageCarry, ?Wrap, ?PageBorrow, ?Leave, ?PlusOne, ?MinusOne, ?Rounds, ?NotSimple0, ?NotSimple1, ?NotSimple2
	.org (high) * 0x100
Base:
	HANDLERS_IN_PAGE = 0
	STEP_RIGHT Base, PageCarry
	STEP_LEFT Base, PageBorrow, Dispatch
	ADD_ONE Base, Dispatch
	SUBTRACT_ONE Base
	NEVER_HERE OP_LOOP_BEGIN
PageCarry:
	PAGE_CARRY colour, Wrap

; ] : the stack holds (from the top) the cell pointer, on a colour model the WRAM bank, and
; (first-round page, start cell value) from the first round's end. A zero cell ends the loop
; whatever it is. Else the loop is simple when the pointer is back at the start cell and that
; changed by -1 or +1; then, unless a single round is left, the last-rounds page does the rest
; in one pass, with (rounds left, the page after the loop) on the stack.
	HANDLER Base, OP_LOOP_END
	ld a,(bc)
	or a
	jr z,Leave
	pop hl
	ld a,l
	cp c
	jr nz,NotSimple2
	ld a,h
	cp b
	jr nz,NotSimple2
	.if colour
	pop af
	ld l,a
	ldh a,(rSVBK)
	cp l
	jr nz,NotSimple1
	.endif
	pop hl
	ld a,(bc)
	sub a,l
	inc a
	jr z,MinusOne
	cp #2
	jr nz,NotSimple0
	jr PlusOne

	STEP_RIGHT_N Base, PageCarry

PageBorrow:
	PAGE_BORROW colour, Wrap

	ADD_N Base
	SUBTRACT_N Base
	NEVER_HERE OP_OUTPUT
	NEVER_HERE OP_INPUT
	NEVER_HERE OP_CLEAR
	NEVER_HERE OP_BANK_SWITCH
	NEVER_HERE OP_END

; +1 a round: 256 - v rounds; -1 a round: v rounds.
PlusOne:
	ld a,(bc)
	cpl
	inc a
	jr Rounds
MinusOne:
	ld a,(bc)
Rounds:
	dec a
	jr z,NotSimple0
	inc a
	dec h
	ld l,h
	ld h,a
	push hl
	.if colour
	ld h,#HANDLER_PAGE_ROUNDS_LEFT + HANDLER_PAGES_COLOUR
	.else
	ld h,#HANDLER_PAGE_ROUNDS_LEFT
	.endif
	JUMP_TO_TARGET

	STEP_LEFT_N Base, PageBorrow

; The loop ends after its second round.
Leave:
	pop hl
	.if colour
	pop af
	.endif
	pop hl
	dec h
	inc de
	inc de
	inc de
	DISPATCH

; Not simple (or one round left): the other rounds the plain way, on the page the loop was
; entered from.
NotSimple2:
	.if colour
	pop af
	.endif
NotSimple1:
	pop hl
NotSimple0:
	dec h
	JUMP_TO_TARGET

	PAGE_END Base
	.endm

; The page of the rounds left of a simple loop, in one pass over its body: each +n adds n *
; rounds, each -n subtracts it, the steps are the plain ones. The stack holds (rounds left, the
; page after the loop): the rounds at SP + 1. At the `]` the start cell is 0 (it changed by
; -rounds or by 256 - rounds).
	.macro ROUNDS_LEFT_PAGE high, colour, ?Base, ?Dispatch, ?PageCarry, ?Wrap, ?PageBorrow, ?StoreCell, ?AddToCell, ?Multiply, ?Bit, ?Zero
	.org (high) * 0x100
Base:
	HANDLERS_IN_PAGE = 0
	STEP_RIGHT Base, PageCarry
	STEP_LEFT Base, PageBorrow, Dispatch

; + and - : 21 and 18 M-cycles; - runs on into the slot of [, which never runs here.
	HANDLER Base, OP_INC
	ldhl sp,#1
	ld a,(bc)
	add a,(hl)
	jr StoreCell
	HANDLER Base, OP_DEC
	ldhl sp,#1
	ld a,(bc)
	sub a,(hl)
StoreCell:
	ld (bc),a
	ld h,#high
Dispatch:
	DISPATCH
	NEVER_HERE OP_LOOP_BEGIN

PageCarry:
	PAGE_CARRY colour, Wrap

; ] : the loop is done; the program goes on after it.
	HANDLER Base, OP_LOOP_END
	pop hl
	ld h,l
	inc de
	inc de
	inc de
	DISPATCH

; A = n; leaves A = n * rounds (modulo 256), the rounds at SP + 3 here. Keeps BC and DE.
; Clobbers HL.
Multiply:
	push bc
	ld b,a
	ldhl sp,#5
	ld c,(hl)
	xor a
Bit:
	srl b
	jr nc,Zero
	add a,c
Zero:
	sla c
	inc b
	dec b
	jr nz,Bit
	pop bc
	ret

	STEP_RIGHT_N Base, PageCarry

PageBorrow:
	PAGE_BORROW colour, Wrap

	HANDLER Base, OP_INC_N
	ld a,(de)
	inc de
	call Multiply
	jr AddToCell

	HANDLER Base, OP_DEC_N
	ld a,(de)
	inc de
	call Multiply
	cpl
	inc a
AddToCell:
	ld l,a
	ld a,(bc)
	add a,l
	ld (bc),a
	ld h,#high
	DISPATCH
	NEVER_HERE OP_OUTPUT
	NEVER_HERE OP_INPUT
	NEVER_HERE OP_CLEAR
	NEVER_HERE OP_BANK_SWITCH
	NEVER_HERE OP_END

	STEP_LEFT_N Base, PageBorrow

	PAGE_END Base
	.endm

	.area LOOP_PAGES (ABS)
	.irp colour, 0, 1
	SECOND_ROUND_PAGE ^/HANDLER_PAGE_SECOND_ROUND + colour * HANDLER_PAGES_COLOUR/, colour
	ROUNDS_LEFT_PAGE ^/HANDLER_PAGE_ROUNDS_LEFT + colour * HANDLER_PAGES_COLOUR/, colour
	.endm
