// Records what reaches the node, block by block, with the audio frame each block starts at, and
// posts it in batches to the page. Its own output is silence.
class Tap extends AudioWorkletProcessor {
    constructor() {
        super();
        this.batch = new Float32Array(16384);
        this.filled = 0;
        this.batchStart = 0;
        // The page stops its audio graph at the end: the batch under way is asked for then.
        this.port.onmessage = () => {
            if (this.filled > 0)
                this.flush();
            this.port.postMessage('flushed');
        };
    }

    process(inputs) {
        const channel = inputs[0][0];
        const blockSize = 128;
        if (this.filled > 0 && this.batchStart + this.filled !== currentFrame)
            this.flush();
        if (this.filled === 0)
            this.batchStart = currentFrame;
        if (channel)
            this.batch.set(channel, this.filled);
        else
            this.batch.fill(0, this.filled, this.filled + blockSize);
        this.filled += blockSize;
        if (this.filled + blockSize > this.batch.length)
            this.flush();
        return true;
    }

    flush() {
        this.port.postMessage({ frame: this.batchStart, samples: this.batch.slice(0, this.filled) });
        this.filled = 0;
    }
}

registerProcessor('tap', Tap);
